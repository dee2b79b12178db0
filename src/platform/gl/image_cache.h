#pragma once
#include <string>
#include <unordered_map>

#include "platform/gl/gl_texture.h"
#include "platform/gl/picture_decoder.h"
#include "platform/gl/rgba_bitmap.h"

namespace plat {

// Pictures named by UiImage::texture, loaded once from the assets folder.
// A name is tried as given, with ".png" and ".jpg", directly in the folder and
// in its "images" folder. A picture that cannot be found is reported once and
// drawn as a plain rect from then on.
class ImageCache {
 public:
  explicit ImageCache(PictureDecoder& decoder) : decoder_(decoder) {}
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  // Null when the picture is missing.
  const GlTexture* Get(const std::string& name);
  void Clear() { textures_.clear(); }

 private:
  PictureDecoder& decoder_;
  std::string folder_;
  std::unordered_map<std::string, GlTexture> textures_;  // invalid entry: missing
};

}  // namespace plat
