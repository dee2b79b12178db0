/*
 * Loads a PNG or JPEG file whole into memory and decodes it with stb_image into an RGBA bitmap.
 * The output is written only after decoding succeeded, so a failure leaves it as it was.
 */
#include "platform/stb/stb_picture_decoder.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// Every stb_image function stays inside this file; only the formats the
// assets use are compiled in.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS plat::StbPictureDecoder::kMostPictureSide
#include <stb_image.h>

namespace plat {

namespace {
constexpr std::streamoff kMostFileBytes = 64 << 20;

bool ReadWhole(const std::string& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // An empty file and a failed tellg (-1) are both refused here; the upper limit also keeps the
  // size within the int that stb_image takes.
  if (size <= 0 || size > kMostFileBytes) return false;
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return std::streamoff(bytes.size()) == size;
}
}  // namespace

bool StbPictureDecoder::Decode(const std::string& path, RgbaBitmap& out) {
  std::vector<unsigned char> bytes;
  if (!ReadWhole(path, bytes)) return false;
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, which fixes the copy below at four bytes a
  // pixel.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return false;
  out.width = w;
  out.height = h;
  out.pixels.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace plat
