/*
 * Numbers the pages and bars of the flow and declares their conversions to and from text.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aed {

// Values run from 0 without gaps because ToString and ParsePageT use them as table indexes.
enum class PageT : int32_t {
  none = 0,
  SceneSelector = 1,
  DaeSelector = 2,
  Settings = 3,
  Credits = 4,
  Question = 5,
  EndGame = 6,
  Popup_OneButton = 7,
  Popup_DoubleButton = 8,
  Empty = 9,
  Device = 10,
  Disclaimer = 11,
};

enum class ComponentT : int32_t { none = 0, BottomBar = 1, TopBar = 2 };

std::string ToString(PageT v);
std::string ToString(ComponentT v);
std::optional<PageT> ParsePageT(std::string_view name);

}  // namespace aed
