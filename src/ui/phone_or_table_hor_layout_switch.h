#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/device.h"

namespace aed {

// The device-type query's answer.
enum class ENUM_Device_Type : int32_t { Tablet = 0, Phone = 1 };

std::string ToString(ENUM_Device_Type v);
ENUM_Device_Type DeviceTypeOf(eng::DeviceKind kind);

// Top and bottom padding of the horizontal layout on this object, chosen once
// by whether the device is a phone or a tablet.
class PhoneOrTableHorLayoutSwitch : public eng::Component {
 public:
  int topTablet = 0;
  int bottomTablet = 0;
  int topPhone = 0;
  int bottomPhone = 0;

  void Start() override;
};

}  // namespace aed
