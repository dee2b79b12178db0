#pragma once
#include <string_view>

namespace eng {
class Object;
}

namespace aed {

// A behaviour that answers the messages the viewer's camera pointer sends
// by name to the object it looks at. Each answer is optional.
class PointerMessageReceiver {
 public:
  virtual ~PointerMessageReceiver() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerClick() {}
};

// Delivers "OnPointerEnter", "OnPointerExit" or "OnPointerClick" to every
// enabled receiver on the object; any other name, or no receiver, does nothing.
void SendPointerMessage(eng::Object& target, std::string_view message);

}  // namespace aed
