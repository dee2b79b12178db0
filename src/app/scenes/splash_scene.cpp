#include "app/config.h"
#include "app/scenes/scene_builders.h"
#include "app/scenes/scene_parts.h"
#include "audio/audio_manager.h"
#include "content/download_manager.h"
#include "core/main_manager.h"
#include "device/vr_mode_controller.h"

namespace aed::scenes {

void BuildSplashScene(eng::Engine& e, const AppConfig& config) {
  // The long-lived managers start here; every later scene finds them alive.
  eng::Object* main = e.CreateObject("MainManager");
  auto* manager = main->AddComponent<MainManager>();
  manager->UseBundleSys = config.UseBundleSys;
  ApplyContentConfig(*main->AddComponent<DownloadManager>(), config);
  main->AddComponent<VrModeController>();

  eng::Object* audio = e.CreateObject("AudioManager");
  ConfigureAudio(*audio->AddComponent<AudioManager>());

  CanvasPair canvases = MakeCanvases(e);
  MakeBackgrounds(canvases);
  canvases.vr->SetActive(false);
}

}  // namespace aed::scenes
