#pragma once
#include "platform/gl/gl_api.h"

namespace plat {

// Compiles and links a vertex and a fragment shader, each source a body
// without its first lines (kShaderHeader goes before it); 0 (and a logged
// error) when either fails.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace plat
