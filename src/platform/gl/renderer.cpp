/*
 * Draws one frame at a time, back to front. DrawFrame gets the sphere's picture once and hands it
 * to DrawStereo or DrawPhone; both go through DrawWorld, and the debug labels land on top of
 * either. DrawStereo falls back to DrawPhone when the eyes' pictures cannot be set up. One batch
 * serves the canvases, the reticle, the stereo overlay and the labels in turn, and Init has to
 * succeed before DrawFrame does anything.
 */
#include "platform/gl/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/debug_label.h"
#include "engine/ui_focus.h"
#include "engine/ui_layout.h"
#include "platform/gl/scene_camera.h"

namespace plat {

namespace {
constexpr float kDebugFontPoints = 14;
constexpr eng::Color kClear{0.05f, 0.05f, 0.06f, 1};

// About how many screen pixels one unit of a world canvas covers, in quarter
// steps so that small camera moves do not redraw its texts.
float WorldPixelsPerUnit(eng::Vec3 toCanvas, float metresPerUnit, int screenHeight, float fieldOfView) {
  float distance = std::max(toCanvas.Length(), 0.1f);
  // The angle is the full vertical one in degrees, so pi / 360 halves it and turns it into
  // radians: 90 gives tan(45 degrees) = 1.
  float halfHeight = distance * std::tan(fieldOfView * 3.14159265f / 360.0f);
  float ppu = metresPerUnit * float(screenHeight) / (2 * halfHeight);
  // 0.01 m per unit seen from 2 m at 90 degrees on 1080 rows gives 2.7, which rounds to 2.75.
  // Under 0.125 the rounding gives 0, and the lower bound lifts that to 0.25.
  return std::clamp(std::round(ppu * 4) / 4, 0.25f, 4.0f);
}
}  // namespace

// images_ is built from what pictures_ owns, so pictures_ must stay declared before it: members
// are built in declaration order, whatever this list says.
Renderer::Renderer(std::unique_ptr<TextRasterizer> text, std::unique_ptr<PictureDecoder> pictures)
    : text_(std::move(text)), pictures_(std::move(pictures)), images_(*pictures_), reticleSource_(SceneReticle) {}
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& assetsFolder, const std::string& fontPath) {
  if (!text_->Open(fontPath)) return false;
  if (!batch_.Init() || !sphere_.Init() || !reticle_.Init()) return false;
  // Without it the phone view still runs; the viewer reports it cannot start.
  stereoUnavailable_ = stereoView_.Init() ? "" : "the window's OpenGL cannot draw the stereo view offscreen";
  images_.SetFolder(assetsFolder);
  labels_ = std::make_unique<LabelCache>(*text_);
  canvases_ = std::make_unique<CanvasRenderer>(batch_, images_, *labels_, text_->Measurer());
  ready_ = true;
  return true;
}

void Renderer::Shutdown() {
  // The canvas renderer was handed *labels_ in Init, so it goes before the cache.
  canvases_.reset();
  labels_.reset();
  images_.Clear();
  reticle_.Shutdown();
  stereoView_.Shutdown();
  sphere_.Shutdown();
  batch_.Shutdown();
  ready_ = false;
}

void Renderer::DrawFrame(const eng::Engine& engine, int width, int height, float pixelRatio) {
  if (!ready_ || width <= 0 || height <= 0) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // Asked once: a video frame is decoded and uploaded once, whichever view draws it.
  SphereFrame sphere;
  const bool hasSphere = sphereSource_ && sphereSource_(sphere);
  const Clock::time_point pictured = Clock::now();
  if (stereo_ && stereo_->on && stereoUnavailable_.empty())
    DrawStereo(engine, hasSphere ? &sphere : nullptr, *stereo_, width, height);
  else
    DrawPhone(engine, hasSphere ? &sphere : nullptr, width, height);
  DrawDebugLabels(width, height, pixelRatio);
  labels_->EndFrame();
  // What the GPU still has to do is waited for at the swap, outside these.
  pictureTimes_.Add(std::chrono::duration<double>(pictured - start).count());
  drawTimes_.Add(std::chrono::duration<double>(Clock::now() - pictured).count());
}

void Renderer::DrawPhone(const eng::Engine& engine, const SphereFrame* sphere, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kClear.r, kClear.g, kClear.b, kClear.a);
  glClear(GL_COLOR_BUFFER_BIT);
  const CameraView cam = CameraOf(engine, float(width) / float(height));
  const eng::ScreenSize screen{width, height};
  DrawWorld(engine, sphere, cam, CameraView::kFieldOfViewDegrees, screen, cam.position);
  const eng::Object* focused = eng::UiFocus::Held();  // Engine::Tick checks it once a frame
  // The screen canvases take a second pass: with no depth test, being drawn later is what puts
  // them over the world canvases.
  ForEachCanvas(engine, [&](eng::Object& o, eng::Canvas& c) {
    if (c.mode != eng::Canvas::Mode::Screen) return;
    eng::ScreenFit fit = eng::FitScreenCanvas(c, screen);
    canvases_->Draw(o, screen, glm::ortho(0.0f, fit.size.x, 0.0f, fit.size.y), fit.pixelsPerUnit, true, focused);
  });
}

void Renderer::DrawStereo(const eng::Engine& engine, const SphereFrame* sphere, const StereoSettings& stereo, int width,
                          int height) {
  const eng::ViewerProfile& profile = stereo.profile;
  // BeginEyes leaves the offscreen framebuffer bound only when it returns true, so after a refusal
  // the phone view still goes to the window.
  if (!stereoView_.BeginEyes(profile, width, height, kClear)) {
    DrawPhone(engine, sphere, width, height);
    return;
  }
  const StereoLayout& layout = stereoView_.layout();
  const eng::ScreenSize eyeScreen{layout.pictureWidth, layout.pictureHeight};
  const CameraPose head = CameraPoseOf(engine);
  ReticleView reticle;
  const bool hasReticle = reticleSource_ && reticleSource_(engine, reticle);
  for (int eye = 0; eye < 2; ++eye) {
    stereoView_.SetEyeViewport(eye);
    const CameraView cam =
        MakeEyeView(head, eye, profile.interpupillaryDistance, layout.pictureAspect, profile.fieldOfView);
    // Texts are sized from between the eyes, so both eyes share them.
    DrawWorld(engine, sphere, cam, profile.fieldOfView, eyeScreen, head.position);
    // The head's pose, not the eye's, places the reticle; only the matrix differs per eye, which
    // gives it the parallax of its depth.
    if (hasReticle) reticle_.Draw(batch_, cam.projection * cam.view, head.position, head.rotation, reticle);
  }
  stereoView_.Present(batch_, stereo.closeMark);
}

void Renderer::DrawWorld(const eng::Engine& engine, const SphereFrame* sphere, const CameraView& cam, float fieldOfView,
                         eng::ScreenSize screen, eng::Vec3 textViewpoint) {
  // rotationOnly leaves out the camera's position, so moving the camera or switching eyes does not
  // shift the sphere's picture.
  if (sphere) sphere_.Draw(*sphere, cam.projection, cam.rotationOnly);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 *
  // 1 = 1, where GL_SRC_ALPHA would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ForEachCanvas(engine, [&](eng::Object& o, eng::Canvas& c) {
    if (c.mode != eng::Canvas::Mode::World) return;
    const eng::Transform& t = o.transform();
    // Metres per canvas unit: an object scale of 2 with a worldScale of 0.005 gives 0.01.
    eng::Vec3 s = t.lossyScale() * c.worldScale;
    glm::mat4 model = ModelMatrix(t.position(), t.rotation(), {s.x, s.y, 1});
    canvases_->Draw(o, screen, cam.projection * cam.view * model,
                    WorldPixelsPerUnit(t.position() - textViewpoint, s.y, screen.height, fieldOfView), false);
  });
}

void Renderer::DrawDebugLabels(int width, int height, float pixelRatio) {
  size_t n = eng::DebugLabels::Count();
  if (n > 0) {
    batch_.Begin(glm::ortho(0.0f, float(width), 0.0f, float(height)));
    for (size_t i = 0; i < n; ++i) {
      const eng::DebugLabelEntry& e = eng::DebugLabels::At(i);
      const TextTexture* t =
          labels_->GetPlain(int(i), e.text, kDebugFontPoints * pixelRatio, e.width * pixelRatio, {1, 1, 1, 1});
      if (!t) continue;
      // Rects are from the top left; the batch's y is up.
      float left = std::round(e.x * pixelRatio + t->bounds.xMin), top = std::round(float(height) - e.y * pixelRatio);
      // At height 1080 and ratio 2, an entry at y 10 has its top at 1060, and a texture 30 pixels
      // high spans 1030 to 1060. Whole-pixel edges and the texture's own size keep one texel on
      // one pixel.
      eng::UiRect quad{left, top - float(t->texture.height()), left + float(t->texture.width()), top};
      eng::UiRect shadow = quad.Translated({1, -1});
      // The shadow, one pixel right and down, goes first so that the white text lies over it.
      batch_.Quad(t->texture.id(), shadow, {0, 0, 1, 1}, {0, 0, 0, 0.8f});
      batch_.Quad(t->texture.id(), quad, {0, 0, 1, 1}, {1, 1, 1, 1});
    }
    batch_.Flush();
  }
}

}  // namespace plat
