// Covers src/engine/work_aside.cpp.
#include "engine/work_aside.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A program of one thread (the browser's) runs the work where it is awaited:
// a thread asked for there would never start.
TEST(WorkAside, WithoutThreadsTheWorkRunsInGetOnTheCallersThread) {
  eng::AllowWorkAsideThreads(false);
  bool ran = false;
  std::future<std::thread::id> job = eng::RunAside([&ran] {
    ran = true;
    return std::this_thread::get_id();
  });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(eng::IsReady(job));  // nothing to wait for: get() does the work
  EXPECT_EQ(job.get(), std::this_thread::get_id());
  EXPECT_TRUE(ran);
  eng::AllowWorkAsideThreads(true);
}

}  // namespace
