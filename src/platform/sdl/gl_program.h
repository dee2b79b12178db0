#pragma once
#include <epoxy/gl.h>

namespace plat {

// Compiles and links a vertex and a fragment shader; 0 (and a logged error)
// when either fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace plat
