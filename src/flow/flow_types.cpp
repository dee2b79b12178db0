/*
 * Converts page and component values to text and page names back to values, using the enum value
 * as the index into a name table.
 */
#include "flow/flow_types.h"

#include <array>

#include "base/fixed_texts.h"

namespace aed {

namespace {
// The order must follow PageT's numbers: Settings is 3, so kPages[3] is its name.
constexpr std::array<const char*, 12> kPages{"none",     "SceneSelector",   "DaeSelector",
                                             "Settings", "Credits",         "Question",
                                             "EndGame",  "Popup_OneButton", fixed::kTwoButtonPopUpPageText,
                                             "Empty",    "Device",          "Disclaimer"};
constexpr std::array<const char*, 3> kComponents{"none", "BottomBar", "TopBar"};
}  // namespace

std::string ToString(PageT v) {
  auto i = static_cast<size_t>(v);
  // A value outside the table prints as its number, so 12 gives "12", which ParsePageT does not
  // read back.
  return i < kPages.size() ? kPages[i] : std::to_string(static_cast<int32_t>(v));
}

std::string ToString(ComponentT v) {
  auto i = static_cast<size_t>(v);
  return i < kComponents.size() ? kComponents[i] : std::to_string(static_cast<int32_t>(v));
}

std::optional<PageT> ParsePageT(std::string_view name) {
  for (size_t i = 0; i < kPages.size(); ++i)
    if (name == kPages[i]) return static_cast<PageT>(i);
  return std::nullopt;
}

}  // namespace aed
