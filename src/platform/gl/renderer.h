#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/gl/canvas_renderer.h"
#include "platform/gl/frame_times.h"
#include "platform/gl/image_cache.h"
#include "platform/gl/label_cache.h"
#include "platform/gl/picture_decoder.h"
#include "platform/gl/quad_batch.h"
#include "platform/gl/reticle_sprite.h"
#include "platform/gl/scene_camera.h"
#include "platform/gl/stereo_view.h"
#include "platform/gl/text_rasterizer.h"
#include "platform/gl/video_sphere.h"

namespace plat {

// Draws a frame of the scene: the video sphere, the world canvases in 3D
// before the camera, the screen canvases over everything, then the debug
// labels. With the stereo view on, the sphere and the world canvases are
// drawn once per eye (the sphere's picture asked for once), then the gaze
// reticle, through the viewer's lenses; no screen canvas. Needs a current
// OpenGL 3.3 core or OpenGL ES 3.0 (WebGL 2) context. Texts and pictures
// come through the back ends it is given: the desktop's or the browser's.
class Renderer {
 public:
  // Asked once a frame for the sphere's picture; false: no sphere this frame.
  using SphereSource = std::function<bool(SphereFrame&)>;
  // Asked once a stereo frame for the viewer's reticle; false: none. The
  // scene's GazeReticle (SceneReticle) unless set.
  using ReticleSource = std::function<bool(const eng::Engine&, ReticleView&)>;

  Renderer(std::unique_ptr<TextRasterizer> text, std::unique_ptr<PictureDecoder> pictures);
  ~Renderer();

  // assetsFolder: where UiImage pictures are looked up; fontPath: the UI font.
  bool Init(const std::string& assetsFolder, const std::string& fontPath = kUiFontPath);
  void Shutdown();

  void SetSphereSource(SphereSource source) { sphereSource_ = std::move(source); }
  // Read every frame; null or off: the phone view. Not owned.
  void SetStereo(const StereoSettings* settings) { stereo_ = settings; }
  void SetReticleSource(ReticleSource source) { reticleSource_ = std::move(source); }
  // drawable: the framebuffer in pixels; pixelRatio: pixels per window point
  // (debug label rects are in points).
  void DrawFrame(const eng::Engine& engine, int drawableWidth, int drawableHeight, float pixelRatio);

  // Valid once Init has opened the font.
  const eng::TextMeasurer& measurer() const { return text_->Measurer(); }
  // Why this context cannot draw the stereo view; "" when it can.
  const std::string& stereoUnavailable() const { return stereoUnavailable_; }
  VideoSphere& sphere() { return sphere_; }
  // A picture of the assets folder (as UiImage::texture names it); null when missing.
  const GlTexture* Picture(const std::string& name) { return images_.Get(name); }
  size_t textRebuilds() const { return labels_ ? labels_->rebuilds() : 0; }
  // Per frame: the time to get the sphere's picture (a video frame converted
  // and uploaded), and the drawing after it (benchmarks).
  const FrameTimes& pictureTimes() const { return pictureTimes_; }
  const FrameTimes& drawTimes() const { return drawTimes_; }

 private:
  void DrawPhone(const eng::Engine& engine, const SphereFrame* sphere, int width, int height);
  void DrawStereo(const eng::Engine& engine, const SphereFrame* sphere, const StereoSettings& stereo, int width,
                  int height);
  // The sphere and the world canvases through one camera; world texts at
  // pixelsPerUnit(canvas) for a screen of that height.
  void DrawWorld(const eng::Engine& engine, const SphereFrame* sphere, const CameraView& cam, float fieldOfView,
                 eng::ScreenSize screen, eng::Vec3 textViewpoint);
  void DrawDebugLabels(int width, int height, float pixelRatio);

  std::unique_ptr<TextRasterizer> text_;
  std::unique_ptr<PictureDecoder> pictures_;
  QuadBatch batch_;
  ImageCache images_;
  std::unique_ptr<LabelCache> labels_;
  std::unique_ptr<CanvasRenderer> canvases_;
  VideoSphere sphere_;
  SphereSource sphereSource_;
  StereoView stereoView_;
  const StereoSettings* stereo_ = nullptr;
  std::string stereoUnavailable_;
  ReticleSprite reticle_;
  ReticleSource reticleSource_;
  FrameTimes pictureTimes_, drawTimes_;
  bool ready_ = false;
};

}  // namespace plat
