/*
 * Moves values over time. TweenEngine::Update advances each live top-level tween: Advance uses up
 * the delay, captures the start value on the first run and calls Render, which applies the eased
 * progress or, in a Sequence, works through the steps. Tweens inside a sequence are marked nested_
 * and leave the engine's list; the sequence sets their elapsed_ and renders them directly, so
 * their own delay, loops and pause state have no effect there. A killed_ tween is dropped from the
 * list at the end of an update.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

namespace {
// Slack in seconds for rounding: ten steps of 0.1 add up to slightly less than 1.0 and must still
// reach the end.
constexpr double kEpsilon = 1e-6;
constexpr float kPi = 3.14159265358979f;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    // The halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::OutQuint: {
      float u = t - 1;
      return u * u * u * u * u + 1;
    }
    // The formula alone would stop at about 0.999 for t = 1, so the end is given exactly.
    case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
  }
  return t;
}

void Tween::Render() {
  // A zero duration counts as finished, which also avoids dividing by zero.
  float p = duration_ > 0 ? static_cast<float>(elapsed_ / duration_) : 1.0f;
  Apply(EaseValue(ease_, p));
}

void Tween::RewindValues() {
  // Before the first run no start value has been captured, so there is nothing to go back to.
  if (!started_ || TargetDead()) return;
  elapsed_ = 0;
  Apply(EaseValue(ease_, 0));
}

bool Tween::Advance(double dt) {
  if (killed_) return true;
  if (!playing_) return false;
  if (delayDone_ + kEpsilon < delay_) {
    // Only the rest of the delay is taken from dt: with 0.2 left and dt 0.5, the tween itself
    // moves on by 0.3.
    double use = std::min(dt, delay_ - delayDone_);
    delayDone_ += use;
    dt -= use;
    if (delayDone_ + kEpsilon < delay_) return false;
  }
  if (!started_) {
    started_ = true;
    // Captured after the delay, so the tween starts from the value as it is then.
    CaptureStart();
  }
  double e = elapsed_ + dt;
  // One long frame may cross several loops. With duration 1, endless loops and e = 2.5, the end is
  // rendered twice and then the state at 0.5.
  for (;;) {
    if (e + kEpsilon < duration_) {
      elapsed_ = e;
      Render();
      if (onUpdate_) onUpdate_();
      return false;
    }
    elapsed_ = duration_;
    Render();
    if (onUpdate_) onUpdate_();
    if (killed_) return true;
    ++loopsDone_;
    // A negative loops_ never gets here, so such a tween runs until killed.
    if (loops_ >= 0 && loopsDone_ >= loops_) {
      Finish();
      return true;
    }
    e -= duration_;
    elapsed_ = 0;
    ResetChildren();
    if (duration_ <= 0) return false;  // one empty loop per frame at most
  }
}

void Tween::Finish() {
  complete_ = true;
  killed_ = true;
  if (onComplete_) {
    // The flags are already set, so a Restart from the callback is not overwritten afterwards. The
    // copy keeps the function alive if the callback replaces onComplete_.
    auto fn = onComplete_;
    fn();
  }
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Complete();
    return;
  }
  killed_ = true;
}

// Jumps to the end, skipping any remaining delay and loops, and runs onComplete_ but not
// onUpdate_.
void Tween::Complete() {
  if (killed_) return;
  if (TargetDead()) {  // nothing to move to its end: just end
    killed_ = true;
    return;
  }
  if (!started_) {
    started_ = true;
    CaptureStart();
  }
  elapsed_ = duration_;
  Render();
  Finish();
}

void Tween::Rewind() {
  RewindValues();
  // Set here as well because RewindValues may return early, and the Sequence version leaves it
  // alone.
  elapsed_ = 0;
  loopsDone_ = 0;
  delayDone_ = 0;
  ResetChildren();
  playing_ = false;
}

void Tween::Restart() {
  Rewind();
  playing_ = true;
  if (killed_) {
    killed_ = false;
    complete_ = false;
    if (Engine::HasCurrent()) Engine::Current().tweens().Add(shared_from_this(), Engine::Current().frameCount());
  }
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (!tween) return *this;
  tween->nested_ = true;
  // The tween starts at the present end: a 1 s and then a 2 s tween start at 0 and 1 and give a
  // duration of 3. Its length is read now, so later changes to it are not seen.
  lastStart_ = duration_;
  steps_.push_back({duration_, tween, nullptr});
  duration_ += tween->Duration();
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  if (!tween) return *this;
  tween->nested_ = true;
  steps_.push_back({lastStart_, tween, nullptr});
  // The total grows only if the joined tween outlasts it.
  duration_ = std::max(duration_, lastStart_ + tween->Duration());
  return *this;
}

Sequence& Sequence::AppendInterval(double seconds) {
  duration_ += std::max(0.0, seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  steps_.push_back({duration_, nullptr, std::move(fn)});
  return *this;
}

void Sequence::Render() {
  const double t = elapsed_;
  // Indexed, because a callback may append steps and move the vector's storage.
  for (size_t i = 0; i < steps_.size(); ++i) {
    if (steps_[i].done) continue;
    if (steps_[i].start > t + kEpsilon) break;
    steps_[i].done = true;  // set first: a callback may restart this sequence
    if (steps_[i].callback) {
      auto fn = steps_[i].callback;
      fn();
    } else if (steps_[i].tween->TargetDead()) {
      continue;  // its target is gone: nothing left to move
    } else {
      Tween& tw = *steps_[i].tween;
      if (!tw.started_) {
        tw.started_ = true;
        tw.CaptureStart();
      }
      double local = t - steps_[i].start;
      if (local + kEpsilon >= tw.duration_) {
        // A frame may jump past the end, so the tween is put exactly on it. killed_ stays false,
        // unlike in Finish.
        tw.elapsed_ = tw.duration_;
        tw.Render();
        tw.complete_ = true;
        if (tw.onComplete_) {
          auto fn = tw.onComplete_;
          fn();
        }
      } else {
        tw.elapsed_ = local;
        tw.Render();
        // Still running, so the next frame must visit this step again.
        steps_[i].done = false;
      }
    }
    if (killed_ || elapsed_ < t) return;  // a step killed or restarted us
  }
}

void Sequence::ResetChildren() {
  for (auto& s : steps_) {
    s.done = false;
    if (s.tween) s.tween->complete_ = false;
  }
}

void Sequence::RewindValues() {
  // Backwards, so that the earliest step has the last word: after 0 to 1 and then 1 to 3 on one
  // value, the rewind writes 1, then 0.
  for (auto it = steps_.rbegin(); it != steps_.rend(); ++it)
    if (it->tween) it->tween->RewindValues();
}

void TweenEngine::Add(const TweenPtr& tween, uint64_t frame) {
  tween->createdFrame_ = frame;
  active_.push_back(tween);
}

void TweenEngine::Update(double dt, uint64_t frame) {
  // Tweens added by callbacks during this pass wait for the next update.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Tween* t = active_[i].get();
    if (t->nested_ || t->killed_) continue;
    if (t->TargetDead()) {
      t->killed_ = true;
      continue;
    }
    // A tween added in this frame gets no time yet; with no delay it shows its start value first.
    t->Advance(t->createdFrame_ == frame ? 0.0 : dt);
  }
  active_.erase(
      std::remove_if(active_.begin(), active_.end(), [](const TweenPtr& t) { return t->nested_ || t->killed_; }),
      active_.end());
}

// Ends the tweens where they are, without callbacks.
void TweenEngine::KillAll() {
  for (auto& t : active_) t->killed_ = true;
  active_.clear();
}

// Paused tweens count too; nested ones may still be listed until the next update, so they are
// skipped.
size_t TweenEngine::ActiveCount() const {
  size_t n = 0;
  for (auto& t : active_)
    if (!t->killed_ && !t->nested_) ++n;
  return n;
}

bool TweenEngine::AnyPlaying() const {
  for (auto& t : active_)
    if (!t->nested_ && t->IsPlaying()) return true;
  return false;
}

namespace {
template <class T>
std::shared_ptr<T> Register(std::shared_ptr<T> t) {
  Engine& e = Engine::Current();
  e.tweens().Add(t, e.frameCount());
  return t;
}
}  // namespace

std::shared_ptr<FloatTween> TweenValue(std::function<float()> get, std::function<void(float)> set, float to,
                                       double duration) {
  return Register(std::make_shared<FloatTween>(std::move(get), std::move(set), to, duration));
}

std::shared_ptr<ColorTween> TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                                       double duration) {
  return Register(std::make_shared<ColorTween>(std::move(get), std::move(set), to, duration));
}

// Fill it before the next update: an empty sequence has duration 0 and completes on its first
// advance.
std::shared_ptr<Sequence> NewSequence() { return Register(std::make_shared<Sequence>()); }

}  // namespace eng
