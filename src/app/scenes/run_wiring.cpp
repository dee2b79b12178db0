#include "app/scenes/run_wiring.h"

#include "base/debug_manager.h"
#include "content/download_manager.h"
#include "core/main_manager.h"
#include "device/vr_mode_controller.h"
#include "flow/manager_flow_base.h"

namespace aed::scenes {

Wiring RunWiring(Manager_Flow_Base* navigation) {
  // The managers survive scene loads: a scene's builder meets them through
  // their one live instance, and hands them on from here alone.
  Wiring run;
  run.session = MainManager::i;
  run.content = DownloadManager::i;
  run.debug = DebugManager::i;
  run.navigation = navigation;
  return run;
}

void HandSceneToViewer(Manager_Flow_Base* flow) {
  MainManager* main = MainManager::i.get();
  if (auto* viewer = main ? main->GetComponent<VrModeController>() : nullptr) viewer->sceneFlow = flow;
}

}  // namespace aed::scenes
