/*
 * Deactivates its object in Awake when the device reports no gyroscope.
 */
#include "ui/hide_if_not_gyro.h"

#include "engine/device.h"
#include "engine/engine.h"

namespace aed {

void HideIfNotGyro::Awake() {
  if (!engine().device().HasGyroscope()) object().SetActive(false);
}

}  // namespace aed
