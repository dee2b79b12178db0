// Covers src/platform/sdl_audio/sdl_audio.cpp.
// Sound through ALSA on whatever this machine has: with no sound card the
// application says so once in its log, and ALSA's own lines stay off stderr.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio.h"
#include "engine/log.h"
#include "platform/sdl_audio/sdl_audio.h"
#include "support/scoped_env.h"

namespace plat {
namespace {

TEST(SdlAudioAlsa, OpeningPrintsNothingOfAlsaItself) {
  testsupport::ScopedEnv env;
  env.Set("SDL_AUDIODRIVER", "alsa");
  eng::LogCapture log;
  testing::internal::CaptureStderr();
  std::unique_ptr<eng::AudioOutput> output = MakeSdlAudioOutput("");
  output.reset();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  EXPECT_LE(log.Count("No sound device"), 1);
}

}  // namespace
}  // namespace plat
