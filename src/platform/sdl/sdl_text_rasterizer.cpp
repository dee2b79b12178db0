/*
 * Renders laid-out text to a temporary SDL surface, copies its pixels into the bitmap and frees
 * it; no surface means false.
 */
#include "platform/sdl/sdl_text_rasterizer.h"

#include "platform/sdl/surface_pixels.h"

namespace plat {

bool SdlTextRasterizer::Draw(const eng::RichText& text, const eng::TextLayout& layout, float fontSize,
                             float pixelsPerUnit, RgbaBitmap& out) {
  SDL_Surface* s = RenderText(fonts_, text, layout, fontSize, pixelsPerUnit);
  const bool drawn = CopySurface(s, out);
  if (s) SDL_FreeSurface(s);
  return drawn;
}

}  // namespace plat
