/*
 * Prepares two RGBA test pictures up front, turns a playback time into a frame number and uploads
 * a picture only when that number changes.
 */
#include "platform/sdl/synthetic_video.h"

namespace plat {

void SyntheticVideo::Init(int width, int height, double fps) {
  width_ = width;
  height_ = height;
  fps_ = fps > 0 ? fps : 30;
  for (int f = 0; f < 2; ++f) {
    frames_[f].resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        unsigned char* p = &frames_[f][(size_t(y) * size_t(width) + size_t(x)) * 4];
        bool check = ((x / 64) + (y / 64) + f) % 2 == 0;
        p[0] = (unsigned char)(x * 255 / width);
        p[1] = (unsigned char)(y * 255 / height);
        p[2] = check ? 200 : 60;
        p[3] = 255;
      }
  }
  texture_.Upload(width_, height_, frames_[0].data());
  shown_ = 0;
}

GLuint SyntheticVideo::Frame(double seconds) {
  long due = long(seconds * fps_);
  // At 30 fps, 0.05 s gives frame 1, so the second picture goes up; further calls within that
  // frame reuse the texture.
  if (due != shown_ && width_ > 0) {
    texture_.Upload(width_, height_, frames_[due % 2].data());
    shown_ = due;
  }
  return texture_.id();
}

}  // namespace plat
