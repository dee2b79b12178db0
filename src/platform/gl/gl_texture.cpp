/*
 * Owns one GL texture name through moves, uploads and release. The name is made on the first
 * upload and reused by later ones, so a GL context must be current whenever a name is made or
 * deleted.
 */
#include "platform/gl/gl_texture.h"

namespace plat {

GlTexture& GlTexture::operator=(GlTexture&& o) noexcept {
  if (this != &o) {
    Release();
    id_ = o.id_;
    width_ = o.width_;
    height_ = o.height_;
    // Without this the source's destructor would delete the name just taken over.
    o.id_ = 0;
    o.width_ = o.height_ = 0;
  }
  return *this;
}

void GlTexture::Upload(int width, int height, const void* rgba) {
  if (!id_) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // The default minifying filter needs mipmaps, and only level 0 is uploaded.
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

void GlTexture::Release() {
  if (id_) glDeleteTextures(1, &id_);
  id_ = 0;
  width_ = height_ = 0;
}

}  // namespace plat
