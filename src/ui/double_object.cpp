/*
 * Chooses between the phone and viewer objects by the current device, logging an error and giving
 * null when neither fits.
 */
#include "ui/double_object.h"

#include "base/session.h"
#include "engine/log.h"

namespace aed {

eng::Object* DoubleObject::GetObjectByMode() const {
  switch (CurrentDevice()) {
    case DeviceT::Cardboard: return vrElement.get();
    case DeviceT::SmartPhone: return mobileElement.get();
    case DeviceT::none: eng::Log::Error("Device not assigned!"); return nullptr;
  }
  eng::Log::Error("NOT implemented name " + ToString(CurrentDevice()));
  return nullptr;
}

// Unset members are skipped, so the list holds no nulls and may be empty.
std::vector<eng::Object*> DoubleObject::GetObjects() const {
  std::vector<eng::Object*> out;
  if (mobileElement) out.push_back(mobileElement.get());
  if (vrElement) out.push_back(vrElement.get());
  return out;
}

}  // namespace aed
