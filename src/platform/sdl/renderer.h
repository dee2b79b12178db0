#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/label_cache.h"
#include "platform/sdl/quad_batch.h"
#include "platform/sdl/ttf_text.h"
#include "platform/sdl/video_sphere.h"

namespace plat {

// Draws a frame of the scene: the video sphere, the world canvases in 3D
// before the camera, the screen canvases over everything, then the debug
// labels. Needs a current OpenGL 3.3 core context.
class Renderer {
 public:
  // Asked once a frame for the sphere's picture; false: no sphere this frame.
  using SphereSource = std::function<bool(SphereFrame&)>;

  Renderer();
  ~Renderer();

  // assetsFolder: where UiImage pictures are looked up.
  bool Init(const std::string& assetsFolder, const std::string& fontPath = kUiFontPath);
  void Shutdown();

  void SetSphereSource(SphereSource source) { sphereSource_ = std::move(source); }
  // drawable: the framebuffer in pixels; pixelRatio: pixels per window point
  // (debug label rects are in points).
  void DrawFrame(const eng::Engine& engine, int drawableWidth, int drawableHeight, float pixelRatio);

  const eng::TextMeasurer& measurer() const { return *measurer_; }
  VideoSphere& sphere() { return sphere_; }
  // A picture of the assets folder (as UiImage::texture names it); null when missing.
  const GlTexture* Picture(const std::string& name) { return images_.Get(name); }
  size_t textRebuilds() const { return labels_ ? labels_->rebuilds() : 0; }

 private:
  void DrawDebugLabels(int width, int height, float pixelRatio);

  FontSet fonts_;
  std::unique_ptr<TtfMeasurer> measurer_;
  QuadBatch batch_;
  ImageCache images_;
  std::unique_ptr<LabelCache> labels_;
  std::unique_ptr<CanvasRenderer> canvases_;
  VideoSphere sphere_;
  SphereSource sphereSource_;
  bool ready_ = false;
};

}  // namespace plat
