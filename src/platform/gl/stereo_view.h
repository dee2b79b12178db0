#pragma once
#include <vector>

#include "engine/viewer_profile.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture.h"
#include "platform/gl/quad_batch.h"
#include "platform/gl/stereo_layout.h"

namespace plat {

// What the window's stereo view draws: on or off, and for which viewer. The
// XR session switches it; the renderer reads it every frame.
struct StereoSettings {
  bool on = false;
  eng::ViewerProfile profile;
  bool closeMark = true;
};

// The offscreen picture both eyes are drawn into, side by side, and the lens
// pass that puts it on the screen pre-distorted, with the separator line and
// the close mark over it. The layout, the target and the mesh are made again
// only when the screen's size or the profile changes.
class StereoView {
 public:
  // False when the context cannot draw it (no offscreen picture).
  bool Init();
  void Shutdown();

  // Binds the eyes' picture for a screen of that size and that viewer, and
  // clears it to `clear`; false when no offscreen target could be made.
  bool BeginEyes(const eng::ViewerProfile& profile, int width, int height, eng::Color clear);
  // Sets the viewport to one eye's half of the picture (0 left, 1 right).
  void SetEyeViewport(int eye) const;
  const StereoLayout& layout() const { return layout_; }
  // Draws the picture through the lenses onto the window, then the
  // separator and the close mark (when asked for).
  void Present(QuadBatch& batch, bool closeMark);

 private:
  bool MakeTarget(int width, int height);
  void MakeMesh(const eng::ViewerProfile& profile);
  void DrawOverlay(QuadBatch& batch, bool closeMark) const;

  GLuint framebuffer_ = 0;
  GlTexture picture_;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint uPicture_ = -1;
  GLsizei indexCount_ = 0;
  GlTexture closeMark_;
  int width_ = 0, height_ = 0;              // the screen's
  int targetWidth_ = 0, targetHeight_ = 0;  // the eyes' picture's
  eng::ViewerProfile profile_;
  bool meshReady_ = false;
  StereoLayout layout_;
  std::vector<float> vertices_;  // kept between rebuilds
  std::vector<unsigned> indices_;
};

}  // namespace plat
