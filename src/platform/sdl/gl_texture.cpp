/*
 * Manages one GL texture name and the uploads into it. The name is made at the first upload and
 * reused afterwards, so its filter and wrap settings are given once; moving hands the name over
 * and leaves the source empty. Uploads, and the release of a held name, need the GL context to be
 * current.
 */
#include "platform/sdl/gl_texture.h"

#include <SDL.h>

namespace plat {

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
  if (this != &o) {
    // The old name is freed before it is overwritten, and the source is zeroed so that its
    // destructor does not delete the name again.
    Release();
    id_ = o.id_;
    width_ = o.width_;
    height_ = o.height_;
    o.id_ = 0;
    o.width_ = o.height_ = 0;
  }
  return *this;
}

void GlTexture::Upload(int width, int height, const void* rgba) {
  if (!id_) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    glBindTexture(GL_TEXTURE_2D, id_);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  width_ = width;
  height_ = height;
}

bool GlTexture::Upload(SDL_Surface* surface) {
  if (!surface) return false;
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  SDL_LockSurface(rgba);
  if (!id_) Upload(0, 0, nullptr);  // creates the name with its parameters
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Surface rows may be padded. The pitch is in bytes and a pixel takes 4, so a pitch of 416 means
  // 104 pixels per row, even if only 101 are used.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  // This setting is context state, so it would skew later uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  SDL_UnlockSurface(rgba);
  width_ = rgba->w;
  height_ = rgba->h;
  // Only the converted copy is freed; the caller keeps its own surface.
  if (rgba != surface) SDL_FreeSurface(rgba);
  return true;
}

void GlTexture::Release() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

}  // namespace plat
