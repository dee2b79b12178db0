/*
 * Defines the shared enumerations for scenes, devices, languages, scenarios and AED models, with
 * conversions to and from text.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aed {

// Enumerator names double as text: scene names, catalogue language names,
// the selection's debug text and log lines.
enum class SceneT : int32_t { none = 0, _1_Menu = 1, _2_MainScene = 2, _0_SplashScreen = 3 };
enum class DeviceT : int32_t { none = 0, SmartPhone = 1, Cardboard = 2 };
// There is no none here, so a zero-initialised language is it, whereas VideoFilter starts with en.
enum class LanguageT : int32_t { it = 0, en = 1 };
enum class ScenarioT : int32_t { none = 0, ExtraOspedaliero = 1, Pediatrico = 2 };
enum class DaeT : int32_t { none = 0, Zoll = 1, Physio = 2, Philips = 3 };

std::string ToString(SceneT v);
std::string ToString(DeviceT v);
std::string ToString(LanguageT v);
std::string ToString(ScenarioT v);
std::string ToString(DaeT v);

// Unknown text gives an empty result, which differs from the text "none" where a type has that
// enumerator.
std::optional<SceneT> ParseSceneT(std::string_view name);
std::optional<DeviceT> ParseDeviceT(std::string_view name);
std::optional<LanguageT> ParseLanguageT(std::string_view name);
std::optional<ScenarioT> ParseScenarioT(std::string_view name);
std::optional<DaeT> ParseDaeT(std::string_view name);

}  // namespace aed
