#pragma once
#include "platform/gl/picture_decoder.h"

namespace plat {

// The desktop's pictures: SDL2_image (IMG_Init before the first).
class SdlPictureDecoder : public PictureDecoder {
 public:
  bool Decode(const std::string& path, RgbaBitmap& out) override;
};

}  // namespace plat
