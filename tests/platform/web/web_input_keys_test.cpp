// Covers src/platform/web/web_input_keys.cpp.
#include "platform/web/web_input_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <limits>
#include <string_view>

namespace {

using plat::web::EngineKeyOfDomKey;

TEST(DomKeys, TheDesktopsKeysAsTheBrowserNamesThem) {
  struct Case {
    std::string_view dom;
    eng::Key key;
  };
  const Case cases[] = {{"Tab", eng::Key::Tab},           {"Enter", eng::Key::Enter},
                        {" ", eng::Key::Space},           {"Spacebar", eng::Key::Space},
                        {"Escape", eng::Key::Escape},     {"1", eng::Key::Alpha1},
                        {"2", eng::Key::Alpha2},          {"ArrowLeft", eng::Key::LeftArrow},
                        {"ArrowRight", eng::Key::RightArrow}, {"ArrowUp", eng::Key::UpArrow},
                        {"ArrowDown", eng::Key::DownArrow}, {"PageUp", eng::Key::PageUp},
                        {"PageDown", eng::Key::PageDown}, {"F1", eng::Key::F1},
                        {"F9", eng::Key::F9},             {"F10", eng::Key::F10},
                        {"F12", eng::Key::F12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dom));
    const std::optional<eng::Key> key = EngineKeyOfDomKey(c.dom);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, c.key);
  }
}

TEST(DomKeys, OthersAreNotTheApplications) {
  for (std::string_view dom : {"", "a", "3", "F", "F0", "F13", "F01", "F1a", "Shift", "Control", "Dead", "tab",
                               "Unidentified", "F123"}) {
    SCOPED_TRACE(std::string(dom));
    EXPECT_FALSE(EngineKeyOfDomKey(dom).has_value());
  }
}

TEST(WheelSteps, OneNotchIsOneStepAwayFromTheUserPositive) {
  // Rolled towards the user (content down): deltaY positive, steps negative.
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(100, 0), -1);
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(-300, 0), 3);
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(3, 1), -1);
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(-1, 2), 1);
  // A touchpad's fine movement stays fine.
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(4, 0), -0.04f);
  EXPECT_FLOAT_EQ(plat::web::WheelSteps(std::numeric_limits<double>::quiet_NaN(), 0), 0);
}

}  // namespace
