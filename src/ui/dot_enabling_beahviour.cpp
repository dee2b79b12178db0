/*
 * Compares the dot's state with the device mode each frame and switches it on a difference.
 */
#include "ui/dot_enabling_beahviour.h"

#include "core/main_manager.h"

namespace aed {

void DotEnablingBeahviour::Update() {
  eng::Object* dot = dot_Objet.get();
  if (!dot) return;
  const bool shown = MainManager::CurrentDevice() != DeviceT::SmartPhone;
  if (dot->activeSelf() != shown) dot->SetActive(shown);
}

}  // namespace aed
