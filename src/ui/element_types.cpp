/*
 * Turns the UI enums into text through one shared lookup; each table must list its names in the
 * order of the enum's values, counted from 0.
 */
#include "ui/element_types.h"

#include <array>

namespace aed {

namespace {
template <size_t N, class E>
std::string Name(const std::array<const char*, N>& names, E v) {
  // A negative value turns into a huge size_t and fails the same bound, so -1 prints as "-1".
  auto i = static_cast<size_t>(v);
  return i < N ? names[i] : std::to_string(static_cast<int32_t>(v));
}
}  // namespace

std::string ToString(elementType v) { return Name(std::array<const char*, 3>{"both", "vr", "mobile"}, v); }
std::string ToString(element v) {
  return Name(std::array<const char*, 9>{"none", "switchMobile", "switchVR", "Settings", "backpage", "goMenu",
                                         "goMenu2", "ItaLang", "engLang"},
              v);
}
std::string ToString(ImageName v) { return Name(std::array<const char*, 3>{"none", "VrIcon", "vrIconGif"}, v); }

}  // namespace aed
