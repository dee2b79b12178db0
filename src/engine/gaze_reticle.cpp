#include "engine/gaze_reticle.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ref.h"

namespace eng {

namespace {

constexpr double kTimeEpsilon = 1e-6;

// Lives in the fill routine's frame: a fill that ends before its click (its
// routine stopped, its control deactivated or destroyed) takes the radial
// down with it, unless a newer fill or a hide has taken over since.
struct UnfinishedFill {
  Ref<GazeReticle> reticle;
  uint64_t generation;
  const uint64_t* current;
  bool finished = false;
  ~UnfinishedFill() {
    if (!finished && reticle && *current == generation) reticle->HideRadial();
  }
};

}  // namespace

Routine GazeReticle::FillRadial() {
  const uint64_t generation = ++fillGeneration_;
  UnfinishedFill guard{Ref<GazeReticle>(this), generation, &fillGeneration_};
  radialActive_ = true;
  fill_ = 0;
  const Engine& e = engine();
  const double start = e.time();
  const double wait = std::max(0.0, static_cast<double>(waitTime));
  while (e.time() - start + kTimeEpsilon < wait) {
    co_await NextFrame();
    if (!guard.reticle || fillGeneration_ != generation) {
      guard.finished = true;
      co_return;
    }
    fill_ = static_cast<float>(std::min(1.0, (e.time() - start) / wait));
  }
  fill_ = 1;
  guard.finished = true;
  RunClickListeners();
  // A listener may have started a new fill (or the reticle may be gone).
  if (guard.reticle && fillGeneration_ == generation) HideRadial();
}

void GazeReticle::HideRadial() {
  ++fillGeneration_;  // a fill in progress ends without its click
  radialActive_ = false;
  fill_ = 0;
}

void GazeReticle::RunClickListeners() { clicks_.Invoke(); }

GazeReticle* GazeReticle::Find(const Engine& engine) { return engine.FindComponent<GazeReticle>(); }

}  // namespace eng
