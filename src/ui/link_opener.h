#pragma once
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/ui_input.h"

namespace aed {

// On a label: a tap on one of its links opens that address in the system's
// browser. Only web links are opened, whatever the label's mark-up holds.
// With the keyboard focus on the label, Enter opens its first web link.
class LinkOpener : public eng::Component, public eng::PointerClickHandler {
 public:
  void OnPointerClick(eng::Vec2 pixel) override;
  bool TakesKeys() const override { return true; }
  bool PressByKey() override;

  // The address to open for a link identifier: http:// and https:// links as
  // they are, a www. link with https:// in front; nothing for anything else.
  static std::optional<std::string> WebAddressOf(const std::string& link);

 private:
  void Open(const std::string& link);
};

}  // namespace aed
