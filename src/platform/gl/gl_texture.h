#pragma once
#include "platform/gl/gl_api.h"

namespace plat {

// A GL texture with its size; owns the GL name.
class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture() { Release(); }
  GlTexture(GlTexture&& o) noexcept { *this = static_cast<GlTexture&&>(o); }
  GlTexture& operator=(GlTexture&& o) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // Uploads RGBA bytes, row 0 first (v = 0 is row 0), replacing the contents.
  void Upload(int width, int height, const void* rgba);
  void Release();

  GLuint id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool valid() const { return id_ != 0; }

 private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace plat
