/*
 * Maps the device mode to the canvas side to show; the failing paths log an error and return none,
 * which callers must handle.
 */
#include "ui/mode_side.h"

#include "base/session.h"
#include "engine/log.h"

namespace aed {

ModeSide SideOfCurrentMode() {
  const DeviceT mode = CurrentDevice();
  switch (mode) {
    case DeviceT::Cardboard: return ModeSide::vr;
    case DeviceT::SmartPhone: return ModeSide::mobile;
    case DeviceT::none: eng::Log::Error("Device not assigned!"); return ModeSide::none;
  }
  eng::Log::Error("NOT implemented name " + ToString(mode));
  return ModeSide::none;
}

}  // namespace aed
