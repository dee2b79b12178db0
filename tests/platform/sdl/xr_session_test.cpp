// Covers src/platform/sdl/sdl_xr_session.cpp.
// The window's XR session on SDL's dummy video driver: a real SDL window
// without a display, the session's routine on the engine's frames, and the
// window's events as SDL hands them over.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/desktop/machine_devices.h"
#include "platform/sdl/sdl_xr_session.h"
#include "support/scoped_env.h"

namespace {

constexpr float kRatio = 2;  // drawable pixels per window point

class Host : public eng::Component {};

eng::Routine EnterViewer(eng::XrSession& xr, std::string& trace) {
  co_await xr.InitializeLoader();
  trace += xr.HasActiveLoader() ? "active " : "none ";
  if (xr.HasActiveLoader()) xr.StartSubsystems();
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

eng::Vec3 Forward(eng::Quat q) { return q * eng::Vec3{0, 0, 1}; }

class XrSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    env_.Set("SDL_VIDEODRIVER", "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    window_ = SDL_CreateWindow("xr", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    host_ = engine_.CreateObject("host")->AddComponent<Host>();
  }
  void TearDown() override {
    xr_.AttachWindow(nullptr);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // Enters the viewer as the viewer's controller does: the routine, then two frames.
  std::string Enter() {
    std::string trace;
    host_->StartRoutine(EnterViewer(xr_, trace));
    Frame();
    Frame();
    return trace;
  }
  void Frame() {
    xr_.Update(1.0 / 60);
    engine_.Tick(1.0 / 60);
    xr_.EndFrame();
  }

  testsupport::ScopedEnv env_;
  eng::LogCapture log_;
  eng::Engine engine_;
  Host* host_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::shared_ptr<plat::LookInput> look_ = std::make_shared<plat::LookInput>();
  plat::SdlXrSession xr_{look_, false};
};

TEST_F(XrSessionTest, InitialisationEndsOnTheNextFrameAndStartingShowsTheStereoView) {
  xr_.AttachWindow(window_);
  std::string trace;
  host_->StartRoutine(EnterViewer(xr_, trace));
  EXPECT_FALSE(xr_.IsInitializationComplete());
  Frame();
  Frame();
  EXPECT_EQ(trace, "active ");
  EXPECT_TRUE(xr_.IsInitializationComplete());
  EXPECT_TRUE(xr_.StereoViewOn());
  EXPECT_GT(xr_.screenWidth(), 0);

  xr_.StopSubsystems();
  EXPECT_FALSE(xr_.StereoViewOn());
  EXPECT_TRUE(xr_.HasActiveLoader());  // stopped, still initialised
  xr_.DeinitializeLoader();
  EXPECT_FALSE(xr_.IsInitializationComplete());
  EXPECT_FALSE(xr_.HasActiveLoader());
  xr_.StopSubsystems();  // nothing running: nothing to do
  xr_.DeinitializeLoader();
  EXPECT_EQ(Enter(), "active ");  // entering again initialises again
  EXPECT_TRUE(xr_.StereoViewOn());
  xr_.AttachWindow(nullptr);  // the window closed: the viewer is over
  EXPECT_FALSE(xr_.StereoViewOn());
  EXPECT_FALSE(xr_.HasActiveLoader());
}

TEST_F(XrSessionTest, WithoutAStereoViewInitialisationFailsAndTheModeStaysOff) {
  EXPECT_EQ(Enter(), "none ");  // no window yet
  EXPECT_TRUE(xr_.IsInitializationComplete());
  EXPECT_FALSE(xr_.StereoViewOn());
  EXPECT_TRUE(log_.Contains(eng::LogLevel::Warn, "the stereo view cannot be shown: no window is open"));

  xr_.AttachWindow(window_, "the lens shader did not compile");
  EXPECT_EQ(Enter(), "none ");
  EXPECT_TRUE(log_.Contains("the lens shader did not compile"));
  xr_.StartSubsystems();
  EXPECT_FALSE(xr_.StereoViewOn());
  EXPECT_FALSE(xr_.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), kRatio));  // the window's own Escape
}

TEST_F(XrSessionTest, DeinitialisingBeforeTheFrameEndsTheInitialisation) {
  xr_.AttachWindow(window_);
  std::string trace;
  host_->StartRoutine(EnterViewer(xr_, trace));
  xr_.DeinitializeLoader();
  Frame();
  Frame();
  EXPECT_EQ(trace, "none ");
  EXPECT_FALSE(xr_.IsInitializationComplete());
  EXPECT_FALSE(xr_.StereoViewOn());
}

TEST_F(XrSessionTest, EscapeAndTheCloseMarkPressTheCloseButtonForOneFrame) {
  xr_.AttachWindow(window_);
  ASSERT_EQ(Enter(), "active ");
  xr_.SetCloseMarkRect({0, 0, 40, 40});
  EXPECT_TRUE(xr_.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE), kRatio));
  EXPECT_TRUE(xr_.IsCloseButtonPressed());
  engine_.Tick(1.0 / 60);
  EXPECT_TRUE(xr_.IsCloseButtonPressed());  // through the frame's updates
  xr_.EndFrame();
  EXPECT_FALSE(xr_.IsCloseButtonPressed());

  EXPECT_TRUE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 15, 15), kRatio));  // 30,30 in pixels
  EXPECT_TRUE(xr_.IsCloseButtonPressed());
  Frame();
  // Beside the mark (25 points are 50 pixels) a press starts a drag instead.
  EXPECT_TRUE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 25, 10), kRatio));
  EXPECT_FALSE(xr_.IsCloseButtonPressed());
  EXPECT_TRUE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 25, 10), kRatio));

  xr_.StopSubsystems();
  EXPECT_FALSE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 15, 15), kRatio));
  EXPECT_FALSE(xr_.IsCloseButtonPressed());
}

TEST_F(XrSessionTest, TheMouseAndKeysTurnTheHeadFromTheRecentredHeading) {
  xr_.AttachWindow(window_);
  look_->SetAngles({60, 0});  // turned before the viewer starts
  std::string trace;
  host_->StartRoutine(EnterViewer(xr_, trace));
  xr_.Recenter();                                       // as entering does, before the subsystems run
  EXPECT_NEAR(Forward(xr_.HeadRotation()).z, 1, 1e-5);  // not running: straight ahead
  Frame();
  Frame();
  ASSERT_TRUE(xr_.StereoViewOn());
  EXPECT_NEAR(Forward(xr_.HeadRotation()).z, 1, 1e-5);  // the recentred heading is ahead

  EXPECT_TRUE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 200), kRatio));
  EXPECT_TRUE(xr_.HandleEvent(Motion(450, 0), kRatio));
  EXPECT_TRUE(xr_.Turning());
  EXPECT_TRUE(xr_.HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 750, 200), kRatio));
  EXPECT_FALSE(xr_.Turning());
  EXPECT_NEAR(Forward(xr_.HeadRotation()).x, 1, 1e-4);    // 90 degrees to the right
  EXPECT_FALSE(xr_.HandleEvent(Motion(450, 0), kRatio));  // no button held: the pointer's
  EXPECT_NEAR(Forward(xr_.HeadRotation()).x, 1, 1e-4);

  xr_.HandleEvent(Key(SDL_KEYDOWN, SDLK_UP), kRatio);
  for (int i = 0; i < 20; ++i) Frame();  // a third of a second: 30 degrees up
  xr_.HandleEvent(Key(SDL_KEYUP, SDLK_UP), kRatio);
  Frame();
  EXPECT_NEAR(Forward(xr_.HeadRotation()).y, 0.5f, 1e-3);

  xr_.Recenter();
  const eng::Vec3 f = Forward(xr_.HeadRotation());
  EXPECT_NEAR(f.x, 0, 1e-4);  // the heading is ahead again, still looking up
  EXPECT_NEAR(f.y, 0.5f, 1e-3);

  xr_.StopSubsystems();
  EXPECT_NEAR(Forward(xr_.HeadRotation()).z, 1, 1e-5);
  EXPECT_FALSE(xr_.HandleEvent(Key(SDL_KEYDOWN, SDLK_LEFT), kRatio));  // phone mode: not the head's
}

TEST_F(XrSessionTest, TheScreenParametersFollowTheWindow) {
  xr_.AttachWindow(window_);
  const int before = xr_.screenWidth();
  SDL_SetWindowSize(window_, 1000, 500);
  xr_.UpdateScreenParams();
  EXPECT_EQ(xr_.screenWidth(), 1000);
  EXPECT_EQ(xr_.screenHeight(), 500);
  EXPECT_NE(before, 1000);
}

// A phone in a headset lies on its side: a viewer that runs for a moment
// turns a portrait window landscape, as large as the display takes, and gives
// it back its size and place when it stops; other windows keep their shape,
// and so does every window when the viewer stops at once (a start-up that
// passes through it).
TEST_F(XrSessionTest, TheViewerTurnsAPortraitWindowLandscapeUntilItStops) {
  struct Case {
    const char* name;
    int w, h;
    Uint32 flags;
    bool turns;
  };
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  for (const Case& c :
       {Case{"portrait", 360, 640, SDL_WINDOW_RESIZABLE, true},
        Case{"landscape", 640, 360, SDL_WINDOW_RESIZABLE, false}, Case{"fixed size", 360, 640, 0, false}}) {
    SCOPED_TRACE(c.name);
    SDL_Window* window = SDL_CreateWindow("shape", 30, 40, c.w, c.h, SDL_WINDOW_HIDDEN | c.flags);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    xr_.AttachWindow(window);
    ASSERT_EQ(Enter(), "active ");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);  // not yet
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    for (int i = 0; i < 40; ++i) Frame();  // two thirds of a second
    SDL_GetWindowSize(window, &w, &h);
    const SDL_Point landscape = plat::FitToDisplay(float(c.h), float(c.w), usable);
    if (c.turns) {
      EXPECT_EQ(w, landscape.x);
      EXPECT_EQ(h, landscape.y);
      EXPECT_GT(w, h);
      EXPECT_TRUE(log_.Contains(eng::LogLevel::Info,
                                "window: landscape for the viewer, " + std::to_string(w) + "x" + std::to_string(h)));
    } else {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
    xr_.StopSubsystems();
    int x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    log_.Clear();
    xr_.StartSubsystems();
    for (int i = 0; i < 20; ++i) Frame();  // a third: too soon
    xr_.StopSubsystems();
    EXPECT_FALSE(log_.Contains(eng::LogLevel::Info, "window: ")) << "turned and back within a moment";
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.w);
    xr_.AttachWindow(nullptr);
    SDL_DestroyWindow(window);
  }
}

// --gyro mouse: the device has a gyroscope whose attitude is the look's, and
// the look takes the right button and the arrow keys in phone mode too.
TEST_F(XrSessionTest, TheMouseAsGyroscopeTurnsTheDeviceInPhoneMode) {
  auto look = std::make_shared<plat::LookInput>();
  plat::SdlXrSession xr(look, true);
  plat::DesktopDevice device("http://127.0.0.1:9/");
  device.UseLookAsGyroscope(look);
  EXPECT_TRUE(device.HasGyroscope());  // window or not
  xr.AttachWindow(window_);
  device.AttachWindow(window_);
  device.SetGyroscopeEnabled(true);
  EXPECT_TRUE(device.GyroscopeEnabled());

  EXPECT_FALSE(xr.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10), kRatio));  // a touch
  EXPECT_FALSE(xr.HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10), kRatio));
  EXPECT_TRUE(xr.HandleEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), kRatio));
  EXPECT_TRUE(xr.HandleEvent(Motion(-450, 0), kRatio));
  EXPECT_TRUE(xr.HandleEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10), kRatio));
  EXPECT_TRUE(xr.HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT), kRatio));
  for (int i = 0; i < 30; ++i) xr.Update(1.0 / 60);  // half a second: 45 degrees back
  EXPECT_TRUE(xr.HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT), kRatio));

  const eng::Vec3 f = Forward(plat::HeadOfAttitude(device.GyroscopeAttitude()));
  EXPECT_NEAR(f.x, -0.7071f, 1e-3);  // 45 degrees to the left
  EXPECT_NEAR(f.z, 0.7071f, 1e-3);
  device.AttachWindow(nullptr);
  xr.AttachWindow(nullptr);
}

}  // namespace
