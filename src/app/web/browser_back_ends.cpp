/*
 * Connects the application to the browser's storage, services, viewer and WebGL renderer.
 * RendererDrawer holds the renderer between Start and Stop and passes each frame to it, while the
 * source from VideoSphereSource supplies the current video texture for the sphere. The viewer is
 * optional throughout the drawer, and a missing renderer simply means that nothing is drawn.
 */
#include "app/web/browser_back_ends.h"

#include "engine/files.h"
#include "engine/log.h"
#include "platform/gl/renderer.h"
#include "platform/gl/scene_sphere.h"
#include "platform/stb/stb_picture_decoder.h"
#include "platform/stb/stb_text_rasterizer.h"
#include "platform/web/web_services.h"
#include "platform/web/web_storage.h"
#include "platform/web/web_video_player.h"

namespace aed::web {

namespace {

// Where the page's bundle puts the assets (see CMakeLists.txt).
constexpr const char* kBundledAssets = "/assets";

// The scene's player's newest picture on its video sphere (FillSphereFrame).
plat::Renderer::SphereSource VideoSphereSource(const eng::Engine& engine, plat::Renderer& renderer) {
  // Both captures are references, so the source may be called only while the engine and this
  // renderer live; RendererDrawer gives it to the very renderer it captures.
  return [&engine, &renderer](plat::SphereFrame& frame) {
    eng::VideoPlayer360* player = plat::ShownSpherePlayer(engine);
    if (!player) return false;
    unsigned texture = 0;
    // With another kind of factory, or a player it does not know, the texture stays 0 and
    // FillSphereFrame still decides what to show.
    const auto* players = dynamic_cast<const plat::web::WebVideoPlayerFactory*>(&engine.videoPlayers());
    // Uploaded under the still too, so that the texture keeps up with the video.
    if (plat::web::WebVideoPlayer* web = players ? players->Find(player) : nullptr) {
      web->UploadFrame();
      texture = web->Texture();
    }
    return plat::FillSphereFrame(*player, renderer, texture, frame);
  };
}

// The window's shared renderer with the browser's texts and pictures (stb)
// and the video's pictures on the sphere.
class RendererDrawer : public plat::web::FrameDrawer {
 public:
  RendererDrawer(const eng::Engine& engine, plat::web::WebViewer* viewer) : engine_(engine), viewer_(viewer) {}

  // The sphere source and stereo state are attached only after Init succeeds. On failure renderer_
  // is emptied again, so Draw and Measurer can tell by the null pointer that there is nothing to
  // use.
  bool Start(const std::string& assetsFolder) override {
    renderer_ = std::make_unique<plat::Renderer>(std::make_unique<plat::StbTextRasterizer>(),
                                                 std::make_unique<plat::StbPictureDecoder>());
    if (renderer_->Init(assetsFolder)) {
      renderer_->SetSphereSource(VideoSphereSource(engine_, *renderer_));
      if (viewer_) viewer_->SetStereoUnavailable(renderer_->stereoUnavailable());
      if (viewer_) renderer_->SetStereo(&viewer_->stereo());
      return true;
    }
    eng::Log::Error("web: the renderer could not start");
    if (viewer_) viewer_->SetStereoUnavailable("the renderer could not start");
    renderer_.reset();
    return false;
  }
  void Draw(const eng::Engine& engine, int pixelWidth, int pixelHeight, float pixelRatio) override {
    if (!renderer_) return;
    // The viewer learns this frame's pixel size before the renderer draws with it.
    if (viewer_) viewer_->Follow(pixelWidth, pixelHeight);
    renderer_->DrawFrame(engine, pixelWidth, pixelHeight, pixelRatio);
  }
  // Points into renderer_, so a caller must not keep it past Stop or another Start.
  const eng::TextMeasurer* Measurer() const override { return renderer_ ? &renderer_->measurer() : nullptr; }
  // Runs safely without a renderer too. Afterwards Draw does nothing and Measurer gives null until
  // a later Start succeeds.
  void Stop() override {
    // The players outlive the context: their textures go with it.
    if (const auto* players = dynamic_cast<const plat::web::WebVideoPlayerFactory*>(&engine_.videoPlayers()))
      for (plat::web::WebVideoPlayer* p : players->Players()) p->ReleaseGl();
    if (renderer_) renderer_->Shutdown();
    renderer_.reset();
    if (viewer_) viewer_->SetStereoUnavailable("the WebGL context is lost");
  }

 private:
  const eng::Engine& engine_;
  // Not owned, and may be null; it has to outlive this drawer.
  plat::web::WebViewer* viewer_;
  std::unique_ptr<plat::Renderer> renderer_;
};

}  // namespace

void InstallBrowserStorage() { plat::web::InstallStorage(); }

eng::Paths BrowserPaths() { return eng::PathsInDataFolder(plat::web::PersistentFolder(), kBundledAssets); }

void InstallBrowserServices(eng::Engine& engine, const eng::Paths& paths) {
  plat::web::WebServicesSetup setup;
  // Sounds are read from the bundled assets: with BrowserPaths that is the Sounds folder under
  // /assets.
  setup.soundFolder = eng::JoinPath(paths.readOnlyDataPath, "Sounds");
  plat::web::InstallServices(engine, setup);
}

std::unique_ptr<plat::web::WebViewer> MakeViewer(const eng::ViewerProfile& profile) {
  return std::make_unique<plat::web::WebViewer>(plat::ViewerProfiles(profile));
}

std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer(const eng::Engine& engine, plat::web::WebViewer* viewer) {
  return std::make_unique<RendererDrawer>(engine, viewer);
}

}  // namespace aed::web
