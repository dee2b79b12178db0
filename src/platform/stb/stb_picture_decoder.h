#pragma once
#include "platform/gl/picture_decoder.h"

namespace plat {

// Pictures without SDL (the browser's): PNG and JPEG through stb_image, at
// most kMostPictureSide pixels a side.
class StbPictureDecoder : public PictureDecoder {
 public:
  static constexpr int kMostPictureSide = 8192;
  bool Decode(const std::string& path, RgbaBitmap& out) override;
};

}  // namespace plat
