// Covers src/ui/element.h, src/ui/double_text.cpp, src/ui/mobile_button_base.cpp, src/ui/simple_image_element.h.
#include "ui/element.h"

#include <gtest/gtest.h>

#include "ui/double_text.h"
#include "ui/mobile_button_base.h"
#include "ui/simple_image_element.h"
#include "ui_fixture.h"

namespace aed::uitest {
namespace {

// Stands in for a gaze control on the viewer member: keeps what it is given.
class RecordingControl : public eng::Component,
                         public IUIElement_Action,
                         public IUIElement_Float,
                         public IUIElement_Int,
                         public IUIElement_Label,
                         public IUIElement_Toggle {
 public:
  Action plain;
  ActionLabel label;
  // Starts at a value that no test passes, so a binding that never arrived cannot look like a real
  // one.
  float labelValue = -1;
  ActionBool toggle;
  bool startValue = false;
  // Float and int bindings share one counter and their callbacks are dropped; one of each must
  // give 2.
  int floatOrIntCalls = 0;

  void Initialize(Action cb) override { plain = std::move(cb); }
  void Initialize(ActionFloat) override { ++floatOrIntCalls; }
  void Initialize(ActionInt) override { ++floatOrIntCalls; }
  void Initialize(ActionLabel cb, float value) override {
    label = std::move(cb);
    labelValue = value;
  }
  void Initialize(ActionBool cb, bool start) override {
    toggle = std::move(cb);
    startValue = start;
  }
};

class ElementTest : public UiTest {
 protected:
  eng::Object* PhoneButton(const std::string& name) {
    eng::Object* o = engine.CreateObject(name);
    o->AddComponent<eng::UiButton>();
    o->AddComponent<Mobile_ButtonBase>();
    return o;
  }
  eng::Object* VrControl(const std::string& name) {
    eng::Object* o = engine.CreateObject(name);
    o->AddComponent<RecordingControl>();
    return o;
  }
  // The object must carry a UiButton, because the result of the lookup is used unchecked.
  static bool Tap(eng::Object* o) { return o->GetComponent<eng::UiButton>()->Press(); }
};

// The same callback is bound to both members, so calling each once gives two runs. Just one sound
// is counted, because the recorder's callback is called directly and plays none.
TEST_F(ElementTest, OneCallbackServesTheGazeAndTheTouchMember) {
  eng::Object* vr = VrControl("vrButton");
  eng::Object* phone = PhoneButton("mobileButton");
  SimpleElement e;
  e = SimpleElement(phone, vr);  // as scene data fills a page's field
  int runs = 0;
  e.Init(Action([&] { ++runs; }));

  // An assertion rather than an expectation, so that the test stops here instead of calling an
  // unbound callback.
  ASSERT_TRUE(vr->GetComponent<RecordingControl>()->plain);
  vr->GetComponent<RecordingControl>()->plain();
  EXPECT_TRUE(Tap(phone));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(Clicks(), 1);  // the touch member's sound
  EXPECT_FALSE(LoggedError());
}

// The phone member is null throughout. Binding skips it without an error, so the final log check
// covers that too.
TEST_F(ElementTest, EachOverloadReachesItsControlInterface) {
  eng::Object* vr = VrControl("vr");
  SimpleElement e(nullptr, vr);
  auto* c = vr->GetComponent<RecordingControl>();
  e.Init(ActionFloat([](float) {}));
  e.Init(ActionInt([](int) {}));
  EXPECT_EQ(c->floatOrIntCalls, 2);
  e.Init(ActionLabel([](eng::RichTextLabel&) {}), 0.25f);
  EXPECT_TRUE(c->label);
  EXPECT_FLOAT_EQ(c->labelValue, 0.25f);
  e.Init(ActionBool([](bool) {}), true);
  EXPECT_TRUE(c->toggle);
  EXPECT_TRUE(c->startValue);
  EXPECT_FALSE(LoggedError());
}

// A failed binding on one member must not stop the other: the viewer object has no control and is
// named in the log, yet the tap still runs the callback.
TEST_F(ElementTest, AMemberWithoutTheControlIsNamedAndTheOtherStillBinds) {
  eng::Object* vr = engine.CreateObject("bareVrPanel");
  eng::Object* phone = PhoneButton("mobileButton");
  SimpleElement e(phone, vr);
  int runs = 0;
  e.Init(Action([&] { ++runs; }));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing IUIELEMNT SCRIPT! bareVrPanel"));
  EXPECT_TRUE(Tap(phone));
  EXPECT_EQ(runs, 1);

  // A button has no label interface: that member is reported too.
  log.Clear();
  // The log was just emptied, so the message looked for next can come only from this binding.
  e.Init(ActionLabel([](eng::RichTextLabel&) {}), 0);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing IUIELEMNT SCRIPT! mobileButton"));
}

// Each operation has to cope with a null viewer member. In viewer mode even Activate keeps the
// phone object hidden, since showing it would put the wrong side on screen.
TEST_F(ElementTest, APhoneOnlyElementTouchesOnlyItsPhoneMember) {
  eng::Object* phone = PhoneButton("mobileButton");
  SimpleElement e(phone, nullptr);
  int runs = 0;
  e.Init(Action([&] { ++runs; }));
  e.Deactivate();
  EXPECT_FALSE(phone->activeSelf());
  e.Activate();
  EXPECT_TRUE(phone->activeSelf());
  main->currentDevice = DeviceT::Cardboard;
  e.SwitchMode();
  EXPECT_FALSE(phone->activeSelf());
  e.Activate();  // nothing to show in viewer mode
  EXPECT_FALSE(phone->activeSelf());
  main->currentDevice = DeviceT::SmartPhone;
  e.SwitchMode();
  // The callback bound at the start survives being hidden and shown again.
  EXPECT_TRUE(Tap(phone));
  EXPECT_EQ(runs, 1);
  // The log must hold no entry of any level: a missing member is a normal state here, unlike a
  // member without a control.
  EXPECT_TRUE(log.Entries().empty());
}

struct ModeCase {
  DeviceT mode;
  bool phoneActive;
  bool vrActive;
};

class ElementModeTest : public ElementTest, public ::testing::WithParamInterface<ModeCase> {};

// Plain objects are enough because only their active flags are compared. Activate after Deactivate
// must bring back the member of the mode and not both, while Deactivate hides both whatever the
// mode.
TEST_P(ElementModeTest, SwitchModeShowsExactlyTheMemberOfTheMode) {
  const ModeCase c = GetParam();
  eng::Object* phone = engine.CreateObject("phone");
  eng::Object* vr = engine.CreateObject("vr");
  SimpleElement e(phone, vr);
  main->currentDevice = c.mode;
  e.SwitchMode();
  EXPECT_EQ(phone->activeSelf(), c.phoneActive);
  EXPECT_EQ(vr->activeSelf(), c.vrActive);

  e.Deactivate();
  e.Activate();
  EXPECT_EQ(phone->activeSelf(), c.phoneActive);
  EXPECT_EQ(vr->activeSelf(), c.vrActive);
  e.Deactivate();
  EXPECT_FALSE(phone->activeSelf());
  EXPECT_FALSE(vr->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Modes, ElementModeTest,
                         ::testing::Values(ModeCase{DeviceT::SmartPhone, true, false},
                                           ModeCase{DeviceT::Cardboard, false, true}));

TEST_F(ElementTest, WithoutADeviceModeNothingIsShown) {
  eng::Object* phone = engine.CreateObject("phone");
  eng::Object* vr = engine.CreateObject("vr");
  SimpleElement e(phone, vr);
  // Both are hidden first; new objects start active, so otherwise the checks below could not tell
  // that nothing was shown.
  e.Deactivate();
  main->currentDevice = DeviceT::none;
  e.Activate();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Device not assigned!"));
  e.SwitchMode();
  // One entry from Activate and one from SwitchMode.
  EXPECT_EQ(log.Count("Device not assigned!"), 2);
  EXPECT_FALSE(phone->activeSelf());
  EXPECT_FALSE(vr->activeSelf());

  // A value outside the named modes takes a different path from none: it is logged with its
  // number, and the members stay as they were.
  main->currentDevice = static_cast<DeviceT>(7);
  e.SwitchMode();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NOT implemented name 7"));
  EXPECT_FALSE(phone->activeSelf());
}

// The name is a field set after construction, and callers that hold just the interface read it
// through Name() and bind through the same Init.
TEST_F(ElementTest, ABarElementNamesItselfThroughItsInterface) {
  eng::Object* phone = PhoneButton("Settings");
  Element bar(phone, nullptr);
  bar.name = element::Settings;
  IElement& asInterface = bar;
  EXPECT_EQ(asInterface.Name(), element::Settings);
  int runs = 0;
  asInterface.Init(Action([&] { ++runs; }));
  EXPECT_TRUE(Tap(phone));
  EXPECT_EQ(runs, 1);
}

// The two flags are the expected answers for the type, and logged tells whether the type is
// reported as unknown.
struct SidesCase {
  elementType type;
  bool isMobile;
  bool isVr;
  bool logged;
};

class ElementSidesTest : public ElementTest, public ::testing::WithParamInterface<SidesCase> {};

TEST_P(ElementSidesTest, SidesFollowTheElementType) {
  const SidesCase c = GetParam();
  Element e;
  SimpleImageElement image;
  // The type alone changes nothing yet; SetDoubleObjectInspector turns it into the two side flags,
  // so it has to run after this line.
  e.type = image.type = c.type;
  e.SetDoubleObjectInspector();
  image.SetDoubleObjectInspector();
  EXPECT_EQ(e.IsMobileSide(), c.isMobile);
  EXPECT_EQ(e.IsVrSide(), c.isVr);
  EXPECT_EQ(image.IsMobileSide(), c.isMobile);
  EXPECT_EQ(image.IsVrSide(), c.isVr);
  // Both element kinds log the unknown type once, hence 2. The case with 9 also shows that such a
  // type leaves both sides switched on.
  EXPECT_EQ(log.Count("NOT implemented name 9"), c.logged ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Types, ElementSidesTest,
                         ::testing::Values(SidesCase{elementType::both, true, true, false},
                                           SidesCase{elementType::vr, false, true, false},
                                           SidesCase{elementType::mobile, true, false, false},
                                           SidesCase{static_cast<elementType>(9), true, true, true}));

// The phone object has a working button, so it could be bound. It is left out because of the type:
// Init does not reach it and Deactivate does not hide it.
TEST_F(ElementTest, AVrOnlyElementLeavesItsPhoneObjectAlone) {
  eng::Object* phone = PhoneButton("phoneTwin");
  eng::Object* vr = VrControl("vrOnly");
  Element e(phone, vr);
  e.type = elementType::vr;
  // Must come before Init and Deactivate, which go by the side flags set here.
  e.SetDoubleObjectInspector();
  e.Init(Action([] {}));
  e.Deactivate();
  EXPECT_TRUE(phone->activeSelf());
  EXPECT_FALSE(vr->activeSelf());
  EXPECT_TRUE(vr->GetComponent<RecordingControl>()->plain);
  EXPECT_TRUE(phone->GetComponent<Mobile_ButtonBase>()->_onClickAction.empty());
}

// The label is chosen at each call from the current mode, so changing the mode between calls
// changes the answer without any refresh.
TEST_F(ElementTest, DoubleTextPicksTheLabelOfTheMode) {
  auto* holder = engine.CreateObject("texts")->AddComponent<DoubleText>();
  auto* phone = engine.CreateObject("phoneLabel")->AddComponent<eng::RichTextLabel>();
  auto* vr = engine.CreateObject("vrLabel")->AddComponent<eng::RichTextLabel>();
  holder->mobileElement = phone;
  holder->vrElement = vr;
  EXPECT_EQ(holder->GetObjectByMode(), phone);
  main->currentDevice = DeviceT::Cardboard;
  EXPECT_EQ(holder->GetObjectByMode(), vr);
  // With the side switched off the viewer label is withheld, although the field still points to
  // it.
  holder->isVr = false;
  EXPECT_EQ(holder->GetVRElement(), nullptr);
  // Without a mode the answer is null plus a logged error, so callers have to expect null.
  main->currentDevice = DeviceT::none;
  EXPECT_EQ(holder->GetObjectByMode(), nullptr);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Device not assigned!"));
}

}  // namespace
}  // namespace aed::uitest
