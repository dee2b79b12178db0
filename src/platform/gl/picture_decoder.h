#pragma once
#include <string>

#include "platform/gl/rgba_bitmap.h"

namespace plat {

// Reads a picture file (PNG or JPEG) into RGBA pixels.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;
  // False when the file is missing or cannot be decoded; `out` is then left
  // as it was.
  virtual bool Decode(const std::string& path, RgbaBitmap& out) = 0;
};

}  // namespace plat
