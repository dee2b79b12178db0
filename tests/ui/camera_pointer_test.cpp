// Covers src/ui/camera_pointer.cpp, src/ui/pointer_messages.cpp, src/ui/world_canvas_raycast.cpp.
#include "ui/camera_pointer.h"

#include <string>
#include <vector>

#include "behaviours_fixture.h"
#include "engine/ui.h"
#include "engine/ui_input.h"
#include "ui/pointer_messages.h"
#include "ui/world_canvas_raycast.h"

namespace aed::behaviours {
namespace {

// Writes down every pointer message it gets, with its object's name.
class Recorder : public eng::Component, public PointerMessageReceiver {
 public:
  // The vector is borrowed, not owned, so it must be alive whenever a message can still arrive.
  explicit Recorder(std::vector<std::string>* out) : out_(out) {}
  void OnPointerEnter() override { out_->push_back("enter " + name()); }
  void OnPointerExit() override { out_->push_back("exit " + name()); }
  void OnPointerClick() override { out_->push_back("click " + name()); }

 private:
  std::vector<std::string>* out_;
};

// SetUp replaces both hooks of the pointer, so no canvas and no real input is needed: the test
// itself says what is looked at and whether the trigger is down.
class CameraPointerTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    a = engine.CreateObject("a");
    a->AddComponent<Recorder>(&messages);
    b = engine.CreateObject("b");
    b->AddComponent<Recorder>(&messages);
    silent = engine.CreateObject("silent");
    pointer = engine.CreateObject("VrCamera")->AddComponent<CameraPointer>();
    // Origin and direction are ignored and whatever the test put in looking is the answer. The
    // distance is kept so that a test can check how far the pointer asks.
    pointer->raycast = [this](eng::Vec3, eng::Vec3, float distance) {
      asked = distance;
      return looking;
    };
    pointer->triggerPressed = [this] { return trigger; };
  }
  // One call is one frame of gaze. The trigger is set on each call, so leaving out press also
  // releases it.
  void Look(eng::Object* at, bool press = false) {
    looking = at;
    trigger = press;
    engine.Tick(0.02);
  }

  std::vector<std::string> messages;
  eng::Object *a = nullptr, *b = nullptr, *silent = nullptr, *looking = nullptr;
  bool trigger = false;
  float asked = 0;
  CameraPointer* pointer = nullptr;
};

// Traced: the second Look(a) adds nothing because the object has not changed, the third adds the
// click, and moving to b sends the exit of a before the enter of b. Moving to silent sends only
// the exit of b, so the last call has nothing left to leave.
TEST_F(CameraPointerTest, EnterExitAndClickFollowTheGaze) {
  Look(nullptr, true);  // a trigger with nothing looked at goes nowhere
  Look(a);
  Look(a);
  Look(a, true);
  Look(b);
  Look(silent, true);  // no receiver there: nothing answers
  Look(nullptr);
  EXPECT_EQ(messages, (std::vector<std::string>{"enter a", "click a", "exit a", "enter b", "exit b"}));
  EXPECT_EQ(pointer->_gazedAtObject.get(), nullptr);
  EXPECT_EQ(asked, 10);
}

// No exit is sent to the destroyed object, and the trigger on the next frame has nobody to click.
TEST_F(CameraPointerTest, ALookedAtObjectThatIsDestroyedIsForgotten) {
  Look(a);
  engine.Destroy(a);
  Look(nullptr, true);
  EXPECT_EQ(messages, (std::vector<std::string>{"enter a"}));
}

// Messages are sent directly here, without a frame. The first has no handler in the receiver; the
// second has one, but its component is disabled.
TEST_F(CameraPointerTest, UnknownMessagesAndDisabledReceiversAreIgnored) {
  SendPointerMessage(*a, "OnPointerDown");
  a->GetComponent<Recorder>()->SetEnabled(false);
  SendPointerMessage(*a, "OnPointerClick");
  EXPECT_TRUE(messages.empty());
}

// With the hook empty, the pointer reads the touch count. The first frame only enters, the rise
// from 0 to 1 clicks, and the held touch on the third frame does not.
TEST_F(CameraPointerTest, WithoutAHookTheTriggerIsATouchThatBegins) {
  pointer->triggerPressed = nullptr;
  looking = a;
  engine.Tick(0.02);
  eng::Input::SetTouchCount(1);
  engine.Tick(0.02);
  engine.Tick(0.02);  // held: no second click
  eng::Input::SetTouchCount(0);
  engine.Tick(0.02);
  // The touch count is set without going through this test's engine, so it is put back before
  // another test runs.
  eng::Input::Reset();
  EXPECT_EQ(messages, (std::vector<std::string>{"enter a", "click a"}));
}

// A world canvas 5 m ahead with a 200 x 100 unit button at its centre.
class WorldRayTest : public BehaviourTest {
 protected:
  void SetUp() override {
    BehaviourTest::SetUp();
    canvas = engine.CreateObject("Canvas_VR");
    auto* c = canvas->AddComponent<eng::Canvas>();
    c->mode = eng::Canvas::Mode::World;
    c->referenceSize = {1600, 900};
    // At 0.01 m per unit the button is 2 m x 1 m, spanning x from -1 to 1 and y from 1.1 to 2.1.
    // The label around it is 4 m x 4 m.
    c->worldScale = 0.01f;
    canvas->transform().localPosition = {0, 1.6f, 5};
    button = engine.CreateObject("button", canvas);
    button->transform().sizeDelta = {200, 100};
    button->AddComponent<eng::UiButton>();
    cover = engine.CreateObject("label", canvas);  // drawn later, but no target
    cover->transform().sizeDelta = {400, 400};
    cover->AddComponent<eng::RichTextLabel>();
  }
  eng::Object* Cast(eng::Vec3 origin, eng::Vec3 dir, float max = 10) {
    return WorldCanvasRaycast(engine, origin, dir, max);
  }
  eng::Object* canvas = nullptr;
  eng::Object* button = nullptr;
  eng::Object* cover = nullptr;
};

TEST_F(WorldRayTest, HitsTheTopmostTargetUnderTheRay) {
  EXPECT_EQ(Cast({0, 1.6f, 0}, {0, 0, 1}), button);
  EXPECT_EQ(Cast({0.9f, 2.0f, 0}, {0, 0, 1}), button);  // inside: 90 x 40 units off centre
  // 1.2 m is 120 units, past the button's half width of 100 but still on the label (half width
  // 200), so this also shows that a label does not count as a hit.
  EXPECT_EQ(Cast({1.2f, 1.6f, 0}, {0, 0, 1}), nullptr);
  EXPECT_EQ(Cast({0, 1.6f, 0}, {0, 0, -1}), nullptr);    // behind
  EXPECT_EQ(Cast({0, 1.6f, 0}, {0, 0, 1}, 4), nullptr);  // too far
  EXPECT_EQ(Cast({0, 1.6f, 0}, {1, 0, 0}), nullptr);     // along the plane

  // Turned and moved together, the canvas now stands across the x axis, so the direction that ran
  // along its plane before meets the button.
  canvas->transform().localRotation = eng::Quat::Euler(0, 90, 0);
  canvas->transform().localPosition = {5, 1.6f, 0};
  EXPECT_EQ(Cast({0, 1.6f, 0}, {1, 0, 0}), button);

  button->SetActive(false);
  EXPECT_EQ(Cast({0, 1.6f, 0}, {1, 0, 0}), nullptr);
}

// The raycast hook is left unset, so the pointer does its own cast. The trigger is held on both
// frames: the first gives enter and click, the second only the exit, since nothing is looked at
// any more.
TEST_F(WorldRayTest, ThePointerOnTheCameraUsesTheWorldCanvas) {
  std::vector<std::string> messages;
  button->AddComponent<Recorder>(&messages);
  eng::Object* camera = engine.CreateObject("VrCamera");
  camera->transform().localPosition = {0, 1.6f, 0};
  camera->AddComponent<CameraPointer>()->triggerPressed = [] { return true; };
  engine.Tick(0.02);
  camera->transform().localRotation = eng::Quat::Euler(0, 90, 0);  // looks away
  engine.Tick(0.02);
  EXPECT_EQ(messages, (std::vector<std::string>{"enter button", "click button", "exit button"}));
}

}  // namespace
}  // namespace aed::behaviours
