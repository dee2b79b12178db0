#include "app/scenes/scene_list.h"

#include "app/config.h"
#include "app/scenes/scene_builders.h"
#include "base/enums.h"

namespace aed {

void RegisterScenes(eng::Engine& engine, const AppConfig& config) {
  // Builders keep their own copy: the configuration may not outlive this call.
  auto shared = std::make_shared<AppConfig>(config);
  engine.scenes().Register(ToString(SceneT::_0_SplashScreen),
                           [shared](eng::Engine& e) { scenes::BuildSplashScene(e, *shared); });
  engine.scenes().Register(ToString(SceneT::_1_Menu), [shared](eng::Engine& e) { scenes::BuildMenuScene(e, *shared); });
  engine.scenes().Register(ToString(SceneT::_2_MainScene),
                           [shared](eng::Engine& e) { scenes::BuildMainScene(e, *shared); });
}

}  // namespace aed
