// Covers src/platform/web/web_input_keys.cpp.
#include "platform/web/web_input_keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

namespace {

using plat::web::EngineKeyOfDomKey;

TEST(DomKeys, TheDesktopsKeysAsTheBrowserNamesThem) {
  struct Case {
    std::string_view dom;
    eng::Key key;
  };
  // The names that are not the key's own text, and the function keys' edges.
  const Case cases[] = {
      {" ", eng::Key::Space},           {"Spacebar", eng::Key::Space}, {"ArrowLeft", eng::Key::LeftArrow},
      {"PageDown", eng::Key::PageDown}, {"1", eng::Key::Alpha1},       {"F1", eng::Key::F1},
      {"F10", eng::Key::F10},           {"F12", eng::Key::F12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dom));
    const std::optional<eng::Key> key = EngineKeyOfDomKey(c.dom);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(*key, c.key);
  }
}

TEST(DomKeys, OthersAreNotTheApplications) {
  for (std::string_view dom :
       {"", "a", "3", "F", "F0", "F13", "F01", "F1a", "Shift", "Control", "Dead", "tab", "Unidentified", "F123"}) {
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
