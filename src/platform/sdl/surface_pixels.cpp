/*
 * Copies an SDL surface into a tightly packed RGBA bitmap, through a temporary converted surface
 * where the format differs. The surface passed in stays the caller's to free.
 */
#include "platform/sdl/surface_pixels.h"

#include <cstring>

namespace plat {

bool CopySurface(SDL_Surface* surface, RgbaBitmap& out) {
  if (!surface) return false;
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  SDL_LockSurface(rgba);
  out.width = rgba->w;
  out.height = rgba->h;
  const size_t row = size_t(rgba->w) * 4;
  out.pixels.resize(row * size_t(rgba->h));
  // Row by row, since the surface's pitch may be wider than its pixels.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&out.pixels[size_t(y) * row],
                static_cast<const unsigned char*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  if (rgba != surface) SDL_FreeSurface(rgba);
  return true;
}

}  // namespace plat
