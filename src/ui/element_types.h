#pragma once
#include <cstdint>
#include <string>

namespace aed {

// The sides an element is meant to have.
enum class elementType : int32_t { both = 0, vr = 1, mobile = 2 };

// Bottom-bar elements; their actions are bound by the bottom bar.
enum class element : int32_t {
  none = 0,
  switchMobile = 1,
  switchVR = 2,
  Settings = 3,
  backpage = 4,
  goMenu = 5,
  goMenu2 = 6,
  ItaLang = 7,
  engLang = 8,
};

// Images a pop-up can show beside its text.
enum class ImageName : int32_t { none = 0, VrIcon = 1, vrIconGif = 2 };

std::string ToString(elementType v);
std::string ToString(element v);
std::string ToString(ImageName v);

}  // namespace aed
