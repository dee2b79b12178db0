#pragma once
// The OpenGL declarations the shared drawing code is written against: the
// OpenGL ES 3.0 subset, which is also WebGL 2. The desktop reaches it through
// libepoxy's OpenGL 3.3 core context; the browser's build (AED360_GL_ES, set
// by this folder's CMakeLists) through the ES 3 headers.
#if defined(AED360_GL_ES)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace plat {

// The first lines of every shader: the GLSL version the context takes and,
// for ES, the default precisions. Shader bodies are written in the GLSL both
// accept (in/out, layout locations on vertex inputs, texture()).
#if defined(AED360_GL_ES)
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
#endif

}  // namespace plat
