#pragma once
#include <gtest/gtest.h>

#include "support/app_fixture.h"

namespace aed::behaviours {

// An engine on the virtual clock with a live application manager (phone
// mode); frames of 0.02 s.
class BehaviourTest : public testsupport::AppFixture {
 protected:
  BehaviourTest() { frameSeconds = 0.02; }
  void SetUp() override {
    AddMainManager();
    log.Clear();
  }
};

}  // namespace aed::behaviours
