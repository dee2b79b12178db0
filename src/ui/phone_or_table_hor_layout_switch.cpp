/*
 * Sets the top and bottom padding of the horizontal layout group on its own object, once, in
 * Start. The device kind is reduced to a two-way type, and that type picks one of two pairs of
 * whole-number paddings.
 */
#include "ui/phone_or_table_hor_layout_switch.h"

#include "engine/engine.h"
#include "engine/layout_group.h"
#include "engine/log.h"

namespace aed {

std::string ToString(ENUM_Device_Type v) { return v == ENUM_Device_Type::Phone ? "Phone" : "Tablet"; }

// Every kind other than Phone counts as Tablet, so a device kind added later takes the tablet
// paddings.
ENUM_Device_Type DeviceTypeOf(eng::DeviceKind kind) {
  return kind == eng::DeviceKind::Phone ? ENUM_Device_Type::Phone : ENUM_Device_Type::Tablet;
}

void PhoneOrTableHorLayoutSwitch::Start() {
  const ENUM_Device_Type type = DeviceTypeOf(engine().device().Kind());
  eng::Log::Info("Device type :" + ToString(type));
  eng::HorizontalLayoutGroup* layout = GetComponent<eng::HorizontalLayoutGroup>();
  if (!layout) {
    eng::Log::Warn("PhoneOrTableHorLayoutSwitch: no horizontal layout on " + name());
    return;
  }
  const bool phone = type == ENUM_Device_Type::Phone;
  layout->padding.top = static_cast<float>(phone ? topPhone : topTablet);
  layout->padding.bottom = static_cast<float>(phone ? bottomPhone : bottomTablet);
}

}  // namespace aed
