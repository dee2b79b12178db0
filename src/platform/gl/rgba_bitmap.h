#pragma once
#include <vector>

namespace plat {

// Straight (not premultiplied) RGBA pixels, four bytes each, rows packed
// from the top row down.
struct RgbaBitmap {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;

  // Cleared to transparent black at that size; the storage is kept for reuse.
  void Reset(int w, int h) {
    width = w;
    height = h;
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
  }
  unsigned char* At(int x, int y) { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const unsigned char* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

}  // namespace plat
