/*
 * Compares the dot's state with the current device every update and switches it only when they
 * differ.
 */
#include "ui/dot_enabling_behaviour.h"

#include "base/session.h"

namespace aed {

void DotEnablingBehaviour::Update() {
  eng::Object* dot = dotObject.get();
  if (!dot) return;
  const bool shown = CurrentDevice() != DeviceT::SmartPhone;
  if (dot->activeSelf() != shown) dot->SetActive(shown);
}

}  // namespace aed
