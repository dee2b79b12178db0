// Covers src/platform/sdl_audio/pcm_resample.cpp.
#include "platform/sdl_audio/pcm_resample.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using Samples = std::vector<int16_t>;

// Each output frame reads the source at its index times the pitch and mixes the two neighbouring
// samples in proportion. At pitch 0.5, frame 1 sits halfway between 0 and 100 and gives 50, while
// frame 15 lands at 7.5, past the last sample, and holds 700.
TEST(PcmResample, InterpolatesBetweenFramesAndScalesTheLength) {
  const Samples ramp = {0, 100, 200, 300, 400, 500, 600, 700};
  struct Case {
    double pitch;
    Samples expected;
  } cases[] = {
      {1.0, ramp},
      {2.0, {0, 200, 400, 600}},
      {0.5, {0, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 700}},
      {1.5, {0, 150, 300, 450, 600}},  // 8 / 1.5 rounds to 5 frames
      {100.0, {0}},                    // never shorter than one frame
  };
  for (const Case& c : cases) EXPECT_EQ(ResamplePcm16(ramp, 1, c.pitch), c.expected) << c.pitch;
}

// Interpolation has to step by whole frames: three stereo frames become six, and frame 5, at
// position 2.5, repeats the last pair 200, 800.
TEST(PcmResample, KeepsChannelsApart) {
  // Left rises, right falls; at pitch 0.5 each gets its own midpoints.
  const Samples stereo = {0, 1000, 100, 900, 200, 800};
  EXPECT_EQ(ResamplePcm16(stereo, 2, 0.5), (Samples{0, 1000, 50, 950, 100, 900, 150, 850, 200, 800, 200, 800}));
}

TEST(PcmResample, FullScaleStaysInRange) {
  const Samples loud = {32767, -32768, 32767, -32768};
  for (int16_t s : ResamplePcm16(loud, 1, 0.7)) {
    EXPECT_GE(s, -32768);
    EXPECT_LE(s, 32767);
  }
}

// The minimum of one frame applies only when there is a source frame, a channel count and a
// positive pitch.
TEST(PcmResample, NothingToMakeGivesNothing) {
  const Samples one = {5};
  EXPECT_TRUE(ResamplePcm16({}, 1, 1.5).empty());
  EXPECT_TRUE(ResamplePcm16(one, 2, 1.5).empty()) << "not a whole frame";
  EXPECT_TRUE(ResamplePcm16(one, 0, 1.5).empty());
  EXPECT_TRUE(ResamplePcm16(one, 1, 0).empty());
  EXPECT_TRUE(ResamplePcm16(one, 1, -1).empty());
}

}  // namespace
}  // namespace plat
