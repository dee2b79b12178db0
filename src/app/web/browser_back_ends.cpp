#include "app/web/browser_back_ends.h"

#include "engine/files.h"
#include "engine/log.h"
#include "platform/gl/renderer.h"
#include "platform/stb/stb_picture_decoder.h"
#include "platform/stb/stb_text_rasterizer.h"
#include "platform/web/web_services.h"
#include "platform/web/web_storage.h"

namespace aed::web {

namespace {

// Where the page's bundle puts the assets (see CMakeLists.txt).
constexpr const char* kBundledAssets = "/assets";

// The window's shared renderer with the browser's texts and pictures (stb).
// No video sphere yet: the video comes to the browser later.
class RendererDrawer : public plat::web::FrameDrawer {
 public:
  explicit RendererDrawer(plat::web::WebViewer* viewer) : viewer_(viewer) {}

  bool Start(const std::string& assetsFolder) override {
    renderer_ = std::make_unique<plat::Renderer>(std::make_unique<plat::StbTextRasterizer>(),
                                                 std::make_unique<plat::StbPictureDecoder>());
    if (renderer_->Init(assetsFolder)) {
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
    if (viewer_) viewer_->Follow(pixelWidth, pixelHeight);
    renderer_->DrawFrame(engine, pixelWidth, pixelHeight, pixelRatio);
  }
  const eng::TextMeasurer* Measurer() const override { return renderer_ ? &renderer_->measurer() : nullptr; }
  void Stop() override {
    if (renderer_) renderer_->Shutdown();
    renderer_.reset();
    if (viewer_) viewer_->SetStereoUnavailable("the WebGL context is lost");
  }

 private:
  plat::web::WebViewer* viewer_;
  std::unique_ptr<plat::Renderer> renderer_;
};

}  // namespace

void InstallBrowserStorage() { plat::web::InstallStorage(); }

eng::Paths BrowserPaths() { return eng::PathsInDataFolder(plat::web::PersistentFolder(), kBundledAssets); }

void InstallBrowserServices(eng::Engine& engine, const eng::Paths& paths) {
  plat::web::WebServicesSetup setup;
  setup.soundFolder = eng::JoinPath(paths.readOnlyDataPath, "Sounds");
  plat::web::InstallServices(engine, setup);
}

std::unique_ptr<plat::web::WebViewer> MakeViewer(const eng::ViewerProfile& profile) {
  return std::make_unique<plat::web::WebViewer>(plat::ViewerProfiles(profile));
}

std::unique_ptr<plat::web::FrameDrawer> MakeFrameDrawer(plat::web::WebViewer* viewer) {
  return std::make_unique<RendererDrawer>(viewer);
}

}  // namespace aed::web
