/*
 * Builds a GL program from two shader bodies: each is compiled behind the shared header, then both
 * are linked. A failure at either stage logs the driver's message, deletes what was made and gives
 * 0.
 */
#include "platform/gl/gl_program.h"

#include <string>

#include "engine/log.h"

namespace plat {

namespace {

// The length GL reports includes the terminating null. At least one byte is kept, and returning
// through c_str() cuts the string at that null.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(size_t(length > 0 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.c_str();
}

GLuint Compile(const char* name, GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  // The header has to be the first string, because GLSL wants #version before any other code.
  const char* parts[] = {kShaderHeader, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    eng::Log::Error(std::string("shader ") + name + ": " + InfoLog(s, false));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    eng::Log::Error(std::string("shader ") + name + ": " + InfoLog(p, true));
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace plat
