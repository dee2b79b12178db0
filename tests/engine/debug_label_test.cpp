// Covers src/engine/debug_label.cpp.
#include "engine/debug_label.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugLabel, RecordsAFrameAndReusesItsEntries) {
  // The labels are static, shared by the whole process, so the test clears them before it counts
  // and again at its end.
  eng::DebugLabels::Clear();
  eng::DebugLabel(10, 10, 100, 20, "right front ");
  eng::DebugLabel(0, 40, 50, 20, "second");
  ASSERT_EQ(eng::DebugLabels::Count(), 2u);
  EXPECT_EQ(eng::DebugLabels::At(0).text, "right front ");
  EXPECT_FLOAT_EQ(eng::DebugLabels::At(0).width, 100);
  EXPECT_EQ(eng::DebugLabels::At(1).text, "second");
  // Kept to compare addresses later: the next text has 10 characters against 12 here, so it fits
  // in the storage already there.
  const char* storage = eng::DebugLabels::At(0).text.data();

  // The next frame: same slots, no new storage for a text that fits.
  eng::DebugLabels::Clear();
  EXPECT_EQ(eng::DebugLabels::Count(), 0u);
  eng::DebugLabel(10, 10, 100, 20, "left back ");
  ASSERT_EQ(eng::DebugLabels::Count(), 1u);
  EXPECT_EQ(eng::DebugLabels::At(0).text, "left back ");
  EXPECT_EQ(eng::DebugLabels::At(0).text.data(), storage);
  eng::DebugLabels::Clear();
}

}  // namespace
