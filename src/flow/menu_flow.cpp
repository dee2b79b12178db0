/*
 * Starts the menu on the scene selector with its music; a frame later, SwitchCanvasRoot settles
 * the device's canvas and reopens that page.
 */
#include "flow/menu_flow.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"

namespace aed {

eng::Ref<MenuFlow> MenuFlow::i;

void MenuFlow::Singleton() {
  Manager_Flow_Base::Singleton();
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
}

void MenuFlow::Start() {
  // Needed here because this override does not run the base Start.
  DisableAllPages();
  AudioManager::PlayAudioClip(SoundNameT::BackgroundMusic);
  StartRoutine(FirstPage());
}

eng::Routine MenuFlow::FirstPage() {
  SwitchPage(PageT::SceneSelector);
  co_await eng::EndOfFrame();
  SwitchCanvasRoot(CanvasRoots, false);
}

}  // namespace aed
