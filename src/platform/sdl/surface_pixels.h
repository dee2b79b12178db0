#pragma once
#include <SDL.h>

#include "platform/gl/rgba_bitmap.h"

namespace plat {

// The surface's pixels as RGBA bytes (converted first where it holds another
// format). False, and `out` left as it was, when the conversion fails.
bool CopySurface(SDL_Surface* surface, RgbaBitmap& out);

}  // namespace plat
