/*
 * Converts the base enumerations to text and back through one table per type. The public functions
 * only pick a table; NameOf and ValueOf do the search, so both directions share the same spelling.
 */
#include "base/enums.h"

#include <array>
#include <utility>

namespace aed {

namespace {

template <class E, size_t N>
std::string NameOf(const std::array<std::pair<E, const char*>, N>& table, E v) {
  for (auto& [e, name] : table)
    if (e == v) return name;
  return std::to_string(static_cast<int32_t>(v));  // a value with no name prints as its number
}

// The match is exact, including case, and numbers are not accepted: text that NameOf made from an
// unnamed value does not parse back.
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, const char*>, N>& table, std::string_view name) {
  for (auto& [e, n] : table)
    if (name == n) return e;
  return std::nullopt;
}

// Rows are found by value, not position, so their order is free. The row count is part of the
// type: a new enumerator needs its row and a higher count, else it prints as its number and cannot
// be parsed.
constexpr std::array<std::pair<SceneT, const char*>, 4> kScenes{{{SceneT::none, "none"},
                                                                {SceneT::_1_Menu, "_1_Menu"},
                                                                {SceneT::_2_MainScene, "_2_MainScene"},
                                                                {SceneT::_0_SplashScreen, "_0_SplashScreen"}}};
// Cardboard's text differs from its enumerator and matches fixed::kCardboardDeviceText.
// ParseDeviceT accepts only that spelling, so "Cardboard" yields nothing.
constexpr std::array<std::pair<DeviceT, const char*>, 3> kDevices{
    {{DeviceT::none, "none"}, {DeviceT::SmartPhone, "SmartPhone"}, {DeviceT::Cardboard, "CardbBoard"}}};
constexpr std::array<std::pair<LanguageT, const char*>, 2> kLanguages{{{LanguageT::it, "it"}, {LanguageT::en, "en"}}};
constexpr std::array<std::pair<ScenarioT, const char*>, 3> kScenarios{{{ScenarioT::none, "none"},
                                                                      {ScenarioT::ExtraOspedaliero, "ExtraOspedaliero"},
                                                                      {ScenarioT::Pediatrico, "Pediatrico"}}};
constexpr std::array<std::pair<DaeT, const char*>, 4> kDaes{
    {{DaeT::none, "none"}, {DaeT::Zoll, "Zoll"}, {DaeT::Physio, "Physio"}, {DaeT::Philips, "Philips"}}};

}  // namespace

std::string ToString(SceneT v) { return NameOf(kScenes, v); }
std::string ToString(DeviceT v) { return NameOf(kDevices, v); }
std::string ToString(LanguageT v) { return NameOf(kLanguages, v); }
std::string ToString(ScenarioT v) { return NameOf(kScenarios, v); }
std::string ToString(DaeT v) { return NameOf(kDaes, v); }

std::optional<SceneT> ParseSceneT(std::string_view n) { return ValueOf(kScenes, n); }
std::optional<DeviceT> ParseDeviceT(std::string_view n) { return ValueOf(kDevices, n); }
std::optional<LanguageT> ParseLanguageT(std::string_view n) { return ValueOf(kLanguages, n); }
std::optional<ScenarioT> ParseScenarioT(std::string_view n) { return ValueOf(kScenarios, n); }
std::optional<DaeT> ParseDaeT(std::string_view n) { return ValueOf(kDaes, n); }

}  // namespace aed
