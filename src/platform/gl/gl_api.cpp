/*
 * Gives the GLSL header text: fixed in an AED360_GL_ES build, otherwise chosen at run time from
 * the current context, which must exist by then.
 */
#include "platform/gl/gl_api.h"

namespace plat {

namespace {
[[maybe_unused]] constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
[[maybe_unused]] constexpr const char* kCoreHeader = "#version 330 core\n";
}  // namespace

#if defined(AED360_GL_ES)
const char* ShaderHeader() { return kEsHeader; }
#else
const char* ShaderHeader() { return epoxy_is_desktop_gl() ? kCoreHeader : kEsHeader; }
#endif

}  // namespace plat
