#include "app/window_start.h"

#include <memory>
#include <optional>

#include "base/enums.h"
#include "core/main_manager.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/video_player.h"
#include "experience/experience_flow.h"
#include "experience/vr_video_ctrl_edit.h"

namespace aed {

namespace {

constexpr char kPlayKey = 0;  // the key of the --play run's error listener

void PlayIn(const std::string& file) {
  VrVideoCtrlEdit* adapter = VrVideoCtrlEdit::i.get();
  eng::VideoPlayer360* player = adapter ? adapter->Player() : nullptr;
  if (!player) {
    eng::Log::Error("play: the experience scene has no video player");
    return;
  }
  player->errorReceived.Add(&kPlayKey, [file](eng::VideoPlayer360*, const std::string& message) {
    eng::Log::Error("play: cannot play " + file + ": " + message);
  });
  // One video on its own: no questions, no pop-ups, no pause frame.
  if (ExperienceFlow* flow = ExperienceFlow::i.get()) {
    flow->SetEnabled(false);
    flow->CloseInitialframe();
  }
  adapter->playlist = {file};
  adapter->videoIndex = 0;
  adapter->RestartVideo();
}

}  // namespace

void StartScene(eng::Engine& engine, const std::string& name) {
  std::optional<SceneT> scene = ParseSceneT(name);
  if (MainManager::i && scene)
    MainManager::i->LoadScene(*scene, DeviceT::none);
  else
    engine.scenes().Load(name);
}

void SelectVideo(ScenarioT scenario, DaeT dae) {
  MainManager::SelectScenario(scenario);
  MainManager::SelectDAE(dae);
}

void PlayOnSphere(eng::Engine& engine, const std::string& file) {
  const std::string scene = ToString(SceneT::_2_MainScene);
  // Only the first time the scene is built: a later visit is the flow's.
  auto pending = std::make_shared<bool>(true);
  engine.scenes().sceneLoaded.AddListener([file, scene, pending](const std::string& loaded) {
    if (!*pending || loaded != scene) return;
    *pending = false;
    PlayIn(file);
  });
  StartScene(engine, scene);
}

}  // namespace aed
