/*
 * Matches the dot to the current device on each update, calling SetActive only on a difference.
 */
#include "ui/dot_enabling_beahviour.h"

#include "base/session.h"

namespace aed {

void DotEnablingBeahviour::Update() {
  eng::Object* dot = dot_Objet.get();
  if (!dot) return;
  const bool shown = CurrentDevice() != DeviceT::SmartPhone;
  if (dot->activeSelf() != shown) dot->SetActive(shown);
}

}  // namespace aed
