/*
 * Loads an image file through SDL2_image and copies its pixels out; a failed load returns false.
 */
#include "platform/sdl/sdl_picture_decoder.h"

#include <SDL_image.h>

#include "platform/sdl/surface_pixels.h"

namespace plat {

bool SdlPictureDecoder::Decode(const std::string& path, RgbaBitmap& out) {
  SDL_Surface* s = IMG_Load(path.c_str());
  const bool decoded = CopySurface(s, out);
  if (s) SDL_FreeSurface(s);
  return decoded;
}

}  // namespace plat
