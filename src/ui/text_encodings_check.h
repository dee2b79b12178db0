#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui.h"

namespace aed {

// A developer check of how catalogue text survives each text encoding: the
// same bytes read as UTF-8, UTF-32, ASCII, UTF-7, UTF-16 and the default.
class TextEncodingsCheck : public eng::Component {
 public:
  static constexpr int kLabelsNeeded = 7;
  static constexpr const char* kSeparator = " | ";

  std::vector<eng::Ref<eng::RichTextLabel>> texts;

  void Awake() override;
};

}  // namespace aed
