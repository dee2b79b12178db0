#pragma once
#include <vector>

#include "platform/sdl/gl_texture.h"

namespace plat {

// A stand-in for a playing video: an equirectangular picture of the given
// size re-uploaded at the clip's frame rate, alternating between two
// prepared frames. Measures what the window pays per video frame (upload
// and sphere drawing) where no decoder is wired in.
class SyntheticVideo {
 public:
  void Init(int width, int height, double fps);
  // The texture with the frame due at `seconds`.
  GLuint Frame(double seconds);
  void Release() { texture_.Release(); }

 private:
  GlTexture texture_;
  std::vector<unsigned char> frames_[2];
  int width_ = 0, height_ = 0;
  double fps_ = 30;
  long shown_ = -1;
};

}  // namespace plat
