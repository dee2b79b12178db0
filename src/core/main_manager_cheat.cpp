/*
 * Imposes a prepared selection on the main manager beside it while debugging is on, once at start
 * and again on F7.
 */
#include "core/main_manager_cheat.h"

#include "base/debug_manager.h"
#include "core/main_manager.h"
#include "core/start_components.h"
#include "engine/ui_input.h"

namespace aed {

void MainManagerCheat::SetFakeData() {
  if (MainManager* main = GetComponent<MainManager>()) main->CheatFilter(fakeData);
}

bool MainManagerCheat::Debugging() const { return debug && debug->isDebugOn; }

void MainManagerCheat::ResetFakeData() {
  // Goes out through SetFakeData(), so F8 replaces the manager's selection as well as this copy.
  fakeData = VideoFilter{ScenarioT::none, DaeT::none, LanguageT::en};
  SetFakeData();
}

void MainManagerCheat::Start() {
  if (Debugging()) SetFakeData();
}

void MainManagerCheat::Update() {
  if (!Debugging()) return;
  if (eng::Input::GetKeyDown(eng::Key::F7)) SetFakeData();
  if (eng::Input::GetKeyDown(eng::Key::F8)) ResetFakeData();
}

}  // namespace aed
