// Covers src/ui/dot_enabling_behaviour.cpp, src/ui/hide_if_not_gyro.cpp, src/ui/phone_or_table_hor_layout_switch.cpp,
// src/ui/rotate.cpp.
#include <cmath>

#include "behaviours_fixture.h"
#include "engine/layout_group.h"
#include "platform/sdl/sdl_device.h"
#include "ui/dot_enabling_behaviour.h"
#include "ui/hide_if_not_gyro.h"
#include "ui/phone_or_table_hor_layout_switch.h"
#include "ui/rotate.h"

namespace aed::behaviours {
namespace {

// Checks small display rules that follow the device: a dot shown by mode, paddings chosen by phone
// or tablet, an object that hides without a gyroscope, and a spinner that turns with time. Most of
// them act when frames run, so a test changes the device or the mode, advances the engine with
// Frames, and then looks at the object. The last part checks the query that tells phones from
// tablets by screen size, shape and density.
TEST_F(BehaviourTest, TheDotIsHiddenOnThePhoneOnly) {
  eng::Object* dot = engine.CreateObject("dot");
  Make<DotEnablingBehaviour>("reticle", [&](DotEnablingBehaviour& d) { d.dotObject = dot; });
  Frames(1);
  EXPECT_FALSE(dot->activeSelf());
  main->currentDevice = DeviceT::Cardboard;
  Frames(1);
  EXPECT_TRUE(dot->activeSelf());
  main->currentDevice = DeviceT::none;  // no mode chosen yet counts as not the phone
  // The dot is already visible from the step before. Hiding it by hand makes the next check prove
  // that the behaviour shows it again.
  dot->SetActive(false);
  Frames(1);
  EXPECT_TRUE(dot->activeSelf());
}

struct LayoutCase {
  eng::DeviceKind kind;
  const char* logged;
  float top, bottom;
};

class LayoutSwitchTest : public BehaviourTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutSwitchTest, PaddingFollowsTheDeviceType) {
  device().kind = GetParam().kind;
  eng::HorizontalLayoutGroup* layout = nullptr;
  Make<PhoneOrTableHorLayoutSwitch>("buttons", [&](PhoneOrTableHorLayoutSwitch& s) {
    // The layout group sits on the same object as the switch, and the four paddings differ so that
    // a mix-up of side or device shows.
    layout = s.object().AddComponent<eng::HorizontalLayoutGroup>();
    s.topPhone = 10;
    s.bottomPhone = 20;
    s.topTablet = 30;
    s.bottomTablet = 40;
  });
  EXPECT_EQ(layout->padding.top, 0);  // applied before the first frame, not at creation
  Frames(1);
  EXPECT_EQ(layout->padding.top, GetParam().top);
  EXPECT_EQ(layout->padding.bottom, GetParam().bottom);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutSwitchTest,
                         ::testing::Values(LayoutCase{eng::DeviceKind::Phone, "Device type :Phone", 10, 20},
                                           LayoutCase{eng::DeviceKind::Tablet, "Device type :Tablet", 30, 40}));

// The numbers are part of the contract: reordering the enumerators would change what each value
// means.
TEST_F(BehaviourTest, DeviceTypeValuesAreThoseOfTheQuery) {
  EXPECT_EQ(static_cast<int>(ENUM_Device_Type::Tablet), 0);
  EXPECT_EQ(static_cast<int>(ENUM_Device_Type::Phone), 1);
  EXPECT_EQ(DeviceTypeOf(eng::DeviceKind::Tablet), ENUM_Device_Type::Tablet);
}

TEST_F(BehaviourTest, WithoutAGyroscopeTheObjectHidesItself) {
  device().hasGyroscope = true;
  eng::Object* kept = engine.CreateObject("gyroToggle");
  // The sensor is asked as the component is added, since the result is checked without running a
  // frame.
  kept->AddComponent<HideIfNotGyro>();
  EXPECT_TRUE(kept->activeSelf());
  device().hasGyroscope = false;
  eng::Object* hidden = engine.CreateObject("gyroToggle2");
  hidden->AddComponent<HideIfNotGyro>();
  EXPECT_FALSE(hidden->activeSelf());
}

TEST(EulerAnglesTest, ReadsBackTheAnglesARotationWasBuiltFrom) {
  // Angles come back between 0 and 360, hence 350 and not -10. In each case x stays within 90
  // degrees of level; beyond that a second set of angles describes the same rotation and could be
  // returned instead.
  const eng::Vec3 cases[] = {{0, 0, 0}, {10, 30, 0}, {0, 270, 45}, {350, 120, 10}, {30, 200, 300}};
  for (eng::Vec3 c : cases) {
    eng::Vec3 back = EulerAngles(eng::Quat::Euler(c.x, c.y, c.z));
    EXPECT_NEAR(back.x, c.x, 0.05f);
    EXPECT_NEAR(back.y, c.y, 0.05f);
    EXPECT_NEAR(back.z, c.z, 0.05f);
  }
}

TEST_F(BehaviourTest, TheSpinnerTurnsAHundredDegreesASecondAboutTheVerticalAxis) {
  eng::Object* parent = engine.CreateObject("panel");
  // The turned parent tells world angles from local ones: 90 + (-60) gives the 30 degrees the
  // spinner starts from.
  parent->transform().localRotation = eng::Quat::Euler(0, 90, 0);
  Rotate* spinner = Make<Rotate>(
      "spinner",
      [](Rotate& r) {
        r.transform().localRotation = eng::Quat::Euler(10, -60, 0);  // world: 10, 30, 0
      },
      parent);
  Frames(1);  // Start reads the angles; the first Update turns by one frame
  // Fifty frames in all turn it by 100 degrees, two a frame, from 30 to 130.
  Frames(49);
  EXPECT_NEAR(spinner->angle.x, 10, 0.05f);
  EXPECT_NEAR(spinner->angle.y, 130, 0.05f);
  eng::Vec3 world = EulerAngles(spinner->transform().rotation());
  // Read in world space: the local angle is 40 at this point, because the parent adds 90.
  EXPECT_NEAR(world.y, 130, 0.05f);
  // Another 400 degrees reach 530, which is kept as 530 - 360 = 170.
  Frames(200);
  EXPECT_NEAR(spinner->angle.y, 170, 0.1f);  // 530 degrees, once round
}

}  // namespace
}  // namespace aed::behaviours

namespace aed::behaviours {
namespace {

struct ScreenCase {
  int width, height;
  double inches;
  eng::DeviceKind kind;
};

TEST(DeviceTypeQuery, SmallOrLongScreensArePhones) {
  // Either rule alone makes a phone. The third screen is larger than the fourth and fifth but
  // twice as long as wide; the last two share one shape, so only their size, on either side of the
  // limit, separates them.
  const ScreenCase cases[] = {
      {1080, 1920, 6.0, eng::DeviceKind::Phone},    // 16:9, whole ratio 1, small
      {1536, 2048, 10.0, eng::DeviceKind::Tablet},  // 4:3
      {1000, 2000, 7.0, eng::DeviceKind::Phone},    // long: whole ratio 2
      {1200, 1600, 6.45, eng::DeviceKind::Phone},   // 4:3 just under the limit
      {1200, 1600, 6.6, eng::DeviceKind::Tablet},
  };
  for (const ScreenCase& c : cases) {
    // The query takes a density, not a size, so the density is worked out from the diagonal: 1200
    // x 1600 pixels have a diagonal of 2000, and at 6.45 inches that is about 310 dots per inch.
    const float dpi = static_cast<float>(std::hypot(c.width, c.height) / c.inches);
    EXPECT_EQ(plat::KindOfScreen(c.width, c.height, dpi), c.kind) << c.width << "x" << c.height << " " << c.inches;
  }
}

}  // namespace
}  // namespace aed::behaviours
