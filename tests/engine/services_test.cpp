// Covers src/engine/asset_archive.cpp, src/engine/audio.cpp, src/engine/device.h, src/engine/device_options.cpp,
// src/engine/engine.cpp, src/engine/http.cpp, src/engine/prefs.h, src/engine/simulated_video_player.cpp,
// src/engine/xr_session.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/asset_archive.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/device_options.h"
#include "engine/engine.h"
#include "engine/http.h"
#include "engine/prefs.h"
#include "engine/simulated_video_player.h"
#include "engine/xr_session.h"

using namespace eng;

namespace {

// Checks the replaceable services of an Engine: which headless default fills each slot, how device
// answers are overridden, and how an XR session is started, stopped and recentred. IsHeadless
// recognises a default by a dynamic_cast on the reference the engine hands out. The device tests
// put options on top of a device that stays underneath, and the XR tests run EnterViewer as a
// routine, so they need Tick calls before its outcome can be read.
template <class Headless, class Slot>
bool IsHeadless(Slot& slot) {
  return dynamic_cast<Headless*>(&slot) != nullptr;
}

TEST(EngineServices, EverySlotStartsHeadlessAndAnEmptyInstallPutsItBack) {
  Engine engine;
  EXPECT_TRUE(IsHeadless<MemoryPreferences>(engine.prefs()));
  EXPECT_TRUE(IsHeadless<HeadlessDevice>(engine.device()));
  EXPECT_TRUE(IsHeadless<NullAudio>(engine.audio()));
  EXPECT_TRUE(IsHeadless<SimulatedVideoPlayerFactory>(engine.videoPlayers()));
  EXPECT_TRUE(IsHeadless<NoHttpClient>(engine.http()));
  EXPECT_TRUE(IsHeadless<NoArchiveOpener>(engine.archives()));
  EXPECT_TRUE(IsHeadless<HeadlessXrSession>(engine.xr()));

  auto audio = std::make_unique<NullAudio>();
  // Install takes ownership, so the raw pointer is kept for comparing addresses afterwards.
  NullAudio* installed = audio.get();
  engine.Install(std::move(audio));
  EXPECT_EQ(&engine.audio(), installed);
  // The empty pointer has to be typed: its type is what says which slot goes back to its default.
  engine.Install(std::unique_ptr<AudioOutput>());
  EXPECT_NE(&engine.audio(), installed);
  EXPECT_TRUE(IsHeadless<NullAudio>(engine.audio()));
}

TEST(EngineServices, TheHeadlessNetworkAndArchiveSlotsFailAtOnceSayingWhy) {
  Engine engine;
  std::shared_ptr<HttpRequest> r = engine.http().Get("http://127.0.0.1:1/x");
  // Done without a Tick, so code that polls IsDone does not hang when there is no client.
  EXPECT_TRUE(r->IsDone());
  EXPECT_EQ(r->State(), HttpState::Failed);
  EXPECT_EQ(r->ResponseCode(), 0);
  EXPECT_EQ(r->Error(), "no HTTP client is installed");
  std::string error;
  EXPECT_EQ(engine.archives().Open("any.zip", &error), nullptr);
  EXPECT_EQ(error, "no archive reader is installed");
}

TEST(DeviceOverrides, HoldOnTopOfWhicheverDeviceIsInstalledNowOrLater) {
  Engine engine;
  DeviceOptions options;
  options.networkReachable = false;
  options.freeMegabytes = 20;
  engine.OverrideDevice(options);

  auto later = std::make_unique<HeadlessDevice>();
  later->systemLanguage = "it";
  later->screenWidth = 640;
  // 5000 here against 20 in the options shows which one wins.
  later->freeMegabytes = 5000;
  engine.Install(std::move(later));  // as the window installs its own device

  // Taken once and read again after the second OverrideDevice, so that call must leave this object
  // in place.
  Device& d = engine.device();
  EXPECT_FALSE(d.NetworkReachable());
  EXPECT_EQ(d.FreeMegabytes("."), 20);
  EXPECT_EQ(d.SystemLanguage(), "it");  // not overridden: the device's own
  EXPECT_EQ(d.ScreenWidth(), 640);

  DeviceOptions language;
  language.systemLanguage = "en";
  engine.OverrideDevice(language);  // adds to the earlier answers
  EXPECT_EQ(d.SystemLanguage(), "en");
  EXPECT_FALSE(d.NetworkReachable());
}

TEST(DeviceOverrides, AGyroscopeAddedOrRemovedByTheOptionsEnablesAccordingly) {
  auto beneath = std::make_unique<HeadlessDevice>();
  beneath->hasGyroscope = true;
  // A unit quaternion (0.36 + 0.64 = 1) that is not the identity, so a w of 1 below cannot come
  // from this sensor.
  beneath->attitude = {0, 0.6f, 0, 0.8f};
  HeadlessDevice* sensor = beneath.get();

  OptionedDevice removed(sensor, DeviceOptions{.gyroscope = false});
  removed.SetGyroscopeEnabled(true);
  EXPECT_FALSE(removed.HasGyroscope());
  EXPECT_FALSE(removed.GyroscopeEnabled());
  // The refused request is not passed down either, which also leaves the sensor off for the kept
  // case at the end.
  EXPECT_FALSE(sensor->GyroscopeEnabled());
  EXPECT_EQ(removed.GyroscopeAttitude().w, 1);

  HeadlessDevice none;
  OptionedDevice added(&none, DeviceOptions{.gyroscope = true});
  added.SetGyroscopeEnabled(true);
  EXPECT_TRUE(added.HasGyroscope());
  EXPECT_TRUE(added.GyroscopeEnabled());
  EXPECT_EQ(added.GyroscopeAttitude().w, 1);  // no sensor: at rest

  OptionedDevice kept(sensor, DeviceOptions{});
  kept.SetGyroscopeEnabled(true);
  EXPECT_TRUE(sensor->GyroscopeEnabled());
  EXPECT_FLOAT_EQ(kept.GyroscopeAttitude().y, 0.6f);
}

class Host : public Component {};

Routine EnterViewer(XrSession& xr, std::string& trace) {
  co_await xr.InitializeLoader();
  trace += xr.HasActiveLoader() ? "active " : "none ";
  // The loader's result is known after the wait, and a failed one must not start the subsystems.
  if (xr.HasActiveLoader()) xr.StartSubsystems();
}

TEST(HeadlessXrSession, InitialisesOverAFrameAndReportsItsLoader) {
  for (bool succeeds : {true, false}) {
    Engine engine;
    auto session = std::make_unique<HeadlessXrSession>();
    HeadlessXrSession* xr = session.get();
    xr->initializationSucceeds = succeeds;
    engine.Install(std::move(session));
    Host* host = engine.CreateObject("host")->AddComponent<Host>();
    std::string trace;
    // The body runs up to the InitializeLoader wait and suspends there, which is why trace stays
    // empty until the ticks.
    host->StartRoutine(EnterViewer(engine.xr(), trace));
    EXPECT_FALSE(xr->IsInitializationComplete());
    EXPECT_TRUE(trace.empty());
    engine.Tick(0.02);
    engine.Tick(0.02);
    EXPECT_TRUE(xr->IsInitializationComplete());
    EXPECT_EQ(trace, succeeds ? "active " : "none ");
    EXPECT_EQ(xr->SubsystemsRunning(), succeeds);

    xr->StopSubsystems();
    xr->DeinitializeLoader();
    EXPECT_FALSE(xr->SubsystemsRunning());
    EXPECT_FALSE(xr->IsInitializationComplete());
    EXPECT_FALSE(xr->HasActiveLoader());
    host->StartRoutine(EnterViewer(engine.xr(), trace));  // entering again initialises again
    // Counted when an initialisation begins, with no tick in between, and a failed first attempt
    // counts as well.
    EXPECT_EQ(xr->initializations(), 2);
  }
}

TEST(HeadlessXrSession, RecentreKeepsThePitchAndTheHeadIsStillWhileStopped) {
  HeadlessXrSession xr;
  xr.SetHeadRotation(Quat::Euler(0, 90, 0));
  EXPECT_NEAR((xr.HeadRotation() * Vec3{0, 0, 1}).z, 1, 1e-5);  // not running: straight ahead
  xr.StartSubsystems();                                         // no active loader yet: still not running
  Engine engine;
  Host* host = engine.CreateObject("host")->AddComponent<Host>();
  std::string trace;
  // xr is not installed in this engine; the engine's part is just to resume the routine.
  host->StartRoutine(EnterViewer(xr, trace));
  engine.Tick(0.02);
  engine.Tick(0.02);
  ASSERT_TRUE(xr.SubsystemsRunning());
  EXPECT_NEAR((xr.HeadRotation() * Vec3{0, 0, 1}).x, 1, 1e-5);         // turned right
  // The right-hand rotation applies first: pitch, then yaw. A pitch of -30 looks up.
  xr.SetHeadRotation(Quat::Euler(0, 90, 0) * Quat::Euler(-30, 0, 0));  // right and up
  xr.Recenter();
  Vec3 f = xr.HeadRotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(f.x, 0, 1e-5);
  // sin 30 is 0.5: Recenter takes out the yaw of 90 and leaves the pitch.
  EXPECT_NEAR(f.y, 0.5f, 1e-5);  // still looking up after the recentre
}

}  // namespace
