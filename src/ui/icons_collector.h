#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"
#include "ui/element_interfaces.h"

namespace aed {

// A set of icons that shows one at a time, with texts beside them. Either a
// list of icon objects of which one is shown, or (IsSwitchImage) one image
// whose picture is swapped.
class IconsCollector : public eng::Component, public IUpdatable {
 public:
  bool IsSwitchImage = false;
  std::vector<eng::Ref<eng::Object>> icons;
  std::vector<eng::Ref<eng::RichTextLabel>> texts;
  std::vector<std::string> images;  // picture asset names; empty: no picture
  eng::Ref<eng::UiImage> target;

  // An index outside the list concerned is logged and changes nothing.
  void ActivateOneIcon(int index) override;
  // Nothing in picture mode.
  void UpdateText(int index, const std::string& value) override;
};

}  // namespace aed
