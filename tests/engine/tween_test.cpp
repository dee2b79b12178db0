// Covers src/engine/tween.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

using namespace eng;

namespace {

// Drives tweens and sequences through a real engine, tick by tick, and checks the values they
// write, when their callbacks run and how many stay active. Nothing moves until the engine ticks,
// so a test creates a tween, advances time with Frames, then reads the target. The factories are
// not handed an engine, yet the ticks of this one move their tweens. Members initialise in
// declaration order: the object needs the engine, and both components need the object.
class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  Object* obj = engine.CreateObject("o");
  UiGroup* group = obj->AddComponent<UiGroup>();
  UiImage* image = obj->AddComponent<UiImage>();
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
};

// The tween is made after a tick, so the next one is its first: 0.1 of 0.5 s is progress 0.2. Four
// frames reach 0.8, still short of the end; the fifth completes it, and three more must not fire
// the callback again.
TEST_F(TweenTest, FadeTakesItsDurationWithDefaultEaseAndCompletesOnce) {
  int done = 0;
  engine.Tick(0.1);
  FadeGroup(group, 0, 0.5)->OnComplete([&] { ++done; });
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Frames(1);
  EXPECT_NEAR(group->alpha, 1 - EaseValue(Ease::OutQuad, 0.2f), 1e-5);
  Frames(1);
  EXPECT_NEAR(group->alpha, 1 - EaseValue(Ease::OutQuad, 0.4f), 1e-5);
  Frames(2);
  EXPECT_EQ(done, 0);
  EXPECT_GT(group->alpha, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  Frames(3);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationAppliesWithinTheFrame) {
  FadeImage(image, 0, 0);
  engine.Tick(0.1);
  EXPECT_FLOAT_EQ(image->color.a, 0);
}

TEST_F(TweenTest, EasingsHitTheirEnds) {
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutQuint, Ease::OutExpo, Ease::InOutSine}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6);
    // The usual OutExpo curve, 1 - 2^(-10t), gives only 0.99902 at t = 1, which this tolerance
    // rejects, so the end has to be exact.
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6);
  }
  EXPECT_GT(EaseValue(Ease::OutQuint, 0.3f), EaseValue(Ease::OutQuad, 0.3f));
}

TEST_F(TweenTest, SequencePlaysStepsInOrderAndCapturesStartValuesWhenReached) {
  std::vector<std::string> trace;
  group->alpha = 0;
  auto seq = NewSequence();
  seq->Append(FadeGroup(group, 1, 1.0));
  seq->AppendInterval(1.0);
  seq->AppendCallback([&] { trace.push_back("mid@" + std::to_string(group->alpha)); });
  seq->Append(FadeGroup(group, 0, 1.0));
  seq->AppendCallback([&] { trace.push_back("end"); });
  seq->OnComplete([&] { trace.push_back("complete"); });
  EXPECT_DOUBLE_EQ(seq->Duration(), 3.0);
  // This extra tick puts the checks at 1.1, 2.1, 2.6 and 3.1 s, clear of the step edges at 1, 2
  // and 3 s, where summed 0.1 steps could round either way.
  engine.Tick(0.1);
  Frames(10);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Frames(10);
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0], "mid@1.000000");
  Frames(5);
  EXPECT_GT(group->alpha, 0);
  EXPECT_LT(group->alpha, 1);  // the second fade started from 1, not from 0
  Frames(5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"mid@1.000000", "end", "complete"}));
}

TEST_F(TweenTest, RestartLoopsRewindAndKill) {
  float v = 0;
  int done = 0;
  auto t = TweenValue([&] { return v; }, [&](float x) { v = x; }, 10, 1.0);
  t->SetEase(Ease::Linear).SetLoops(2);
  t->OnComplete([&] { ++done; });
  Frames(15);
  EXPECT_NEAR(v, 5, 1e-4);  // second loop restarted from the start value
  Frames(5);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(v, 10);

  // Back to 0 so that the second tween has a start value that Rewind can be seen to restore.
  v = 0;
  auto u = TweenValue([&] { return v; }, [&](float x) { v = x; }, 4, 1.0);
  u->SetEase(Ease::Linear).SetLoops(-1);
  Frames(25);
  EXPECT_TRUE(u->IsActive());
  u->Rewind();
  EXPECT_FLOAT_EQ(v, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(v, 0);  // rewound tweens wait paused
  u->Kill();
  Frames(1);
  EXPECT_FALSE(u->IsActive());
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TweenWhoseTargetDiedIsKilled) {
  int done = 0;
  FadeGroup(group, 0, 1.0)->OnComplete([&] { ++done; });
  engine.Tick(0.1);
  engine.Destroy(obj);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine.tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ColorTweenReachesTarget) {
  ColorImage(image, {1, 0, 0, 1}, 0.3)->SetEase(Ease::OutExpo);
  engine.Tick(0.1);
  Frames(3);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
}

}  // namespace

namespace {

// The target dies before the sequence reaches its step. Unlike a lone tween, which is killed, the
// sequence goes on and completes. 2 s of frames cover all 1.5 s of steps, whether or not the dead
// one still takes its time.
TEST_F(TweenTest, SequenceSkipsAStepWhoseTargetDied) {
  Object* other = engine.CreateObject("other");
  UiGroup* doomed = other->AddComponent<UiGroup>();
  int done = 0;
  auto seq = NewSequence();
  seq->AppendInterval(0.5);
  seq->Append(FadeGroup(doomed, 0, 0.5));
  seq->Append(FadeGroup(group, 0, 0.5));
  seq->OnComplete([&] { ++done; });
  engine.Destroy(other);
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

}  // namespace

namespace {

// The handles outlive the target. Two tweens are used so that Complete and Rewind both meet one in
// the same state.
TEST_F(TweenTest, CompletingOrRewindingAfterTheTargetDiedTouchesNothing) {
  Object* other = engine.CreateObject("other");
  UiGroup* doomed = other->AddComponent<UiGroup>();
  auto a = FadeGroup(doomed, 0, 1.0);
  auto b = FadeGroup(doomed, 0, 1.0);
  engine.Tick(0.1);
  engine.Destroy(other);
  engine.Tick(0.1);
  int done = 0;
  a->OnComplete([&] { ++done; });
  a->Complete();
  b->Rewind();
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(a->IsActive());
}

}  // namespace
