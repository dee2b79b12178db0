/*
 * Starts a scene's flow by hiding its pages, playing the background music and opening
 * SceneSelector in a routine.
 */
#include "flow/manager_flow_1.h"

#include "audio/audio_manager.h"
#include "engine/engine.h"

namespace aed {

eng::Ref<Manager_Flow_1> Manager_Flow_1::i;

void Manager_Flow_1::Singleton() {
  Manager_Flow_Base::Singleton();
  if (i && i.get() != this) {
    engine().Destroy(&object());
    return;
  }
  i = this;
}

void Manager_Flow_1::Start() {
  DisableAllPages();
  AudioManager::PlayAudioClip(SoundNameT::BackgroundMusic);
  StartRoutine(FirstPage());
}

eng::Routine Manager_Flow_1::FirstPage() {
  SwitchPage(PageT::SceneSelector);
  co_await eng::EndOfFrame();
  // SceneSelector must be current by now, because this call switches to the current page again.
  SwitchCanvasRoot(CanvasRoots, false);
}

}  // namespace aed
