// Covers src/engine/instance_lock.cpp.
#include "engine/instance_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "support/temp_dir.h"

namespace {

// A second claim never waits: it fails naming the holder, and the claim is
// free again once the holder lets go.
TEST(InstanceLockTest, ASecondClaimFailsAtOnceNamingTheHolderUntilTheFirstGoes) {
  testsupport::TempDir dir("instance-lock");
  const std::string path = dir.At("aed360.lock");
  std::optional<eng::InstanceLock> first(std::in_place, path);
  ASSERT_TRUE(first->Held()) << first->Error();
  EXPECT_EQ(testsupport::ReadFile(path), std::to_string(::getpid()) + "\n");

  const eng::InstanceLock second(path);
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.HeldElsewhere());
  EXPECT_EQ(second.HolderPid(), ::getpid());

  first.reset();
  const eng::InstanceLock third(path);
  EXPECT_TRUE(third.Held()) << third.Error();

  const eng::InstanceLock nowhere(dir.At("missing/aed360.lock"));
  EXPECT_FALSE(nowhere.Held());
  EXPECT_FALSE(nowhere.HeldElsewhere());
  EXPECT_NE(nowhere.Error().find("cannot open"), std::string::npos) << nowhere.Error();
}

}  // namespace
