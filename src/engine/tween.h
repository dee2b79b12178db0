#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutQuint, OutExpo, InOutSine };
constexpr Ease kDefaultEase = Ease::OutQuad;
float EaseValue(Ease ease, float t);

class TweenEngine;

// A timed change of some value. Tweens play as soon as they are made; the
// handle may be dropped, the engine keeps a playing tween alive.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;

  Tween& SetEase(Ease e) {
    ease_ = e;
    return *this;
  }
  // Restart loops; -1 repeats until killed.
  Tween& SetLoops(int loops) {
    loops_ = loops;
    return *this;
  }
  Tween& SetDelay(double seconds) {
    delay_ = seconds;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
  }
  Tween& OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
  }
  // The tween dies with whatever owns this token.
  Tween& SetTarget(std::shared_ptr<bool> token) {
    target_ = std::move(token);
    return *this;
  }

  void Kill(bool complete = false);
  void Complete();
  // Back to the start value, paused.
  void Rewind();
  void Restart();
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_; }
  bool IsComplete() const { return complete_; }
  double Duration() const { return duration_; }
  double Elapsed() const { return elapsed_; }
  Ease ease() const { return ease_; }

 protected:
  explicit Tween(double duration) : duration_(duration < 0 ? 0 : duration) {}
  // Remember the start value when the tween first runs.
  virtual void CaptureStart() {}
  // t is the eased progress of the current loop, 0..1.
  virtual void Apply(float t) = 0;
  virtual void ResetChildren() {}
  // Shows the state at elapsed_; the default eases the loop progress.
  virtual void Render();
  virtual void RewindValues();

  double duration_;

 private:
  friend class TweenEngine;
  friend class Sequence;
  // Moves the tween on by dt; returns true when it has completed.
  bool Advance(double dt);
  void Finish();
  bool TargetDead() const { return target_ && !*target_; }

  Ease ease_ = kDefaultEase;
  int loops_ = 1;
  int loopsDone_ = 0;
  double delay_ = 0;
  double delayDone_ = 0;
  double elapsed_ = 0;
  bool started_ = false;
  bool playing_ = true;
  bool killed_ = false;
  bool complete_ = false;
  bool nested_ = false;
  uint64_t createdFrame_ = 0;
  std::shared_ptr<bool> target_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
};

using TweenPtr = std::shared_ptr<Tween>;

// A float moved from its value at the start (or a given one) to an end value.
class FloatTween : public Tween {
 public:
  FloatTween(std::function<float()> get, std::function<void(float)> set, float to, double duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}
  FloatTween& From(float from) {
    from_ = from;
    fixedFrom_ = true;
    return *this;
  }

 protected:
  void CaptureStart() override {
    if (!fixedFrom_) from_ = get_ ? get_() : 0.0f;
  }
  void Apply(float t) override { set_(Lerp(from_, to_, t)); }

 private:
  std::function<float()> get_;
  std::function<void(float)> set_;
  float from_ = 0, to_;
  bool fixedFrom_ = false;
};

class ColorTween : public Tween {
 public:
  ColorTween(std::function<Color()> get, std::function<void(Color)> set, Color to, double duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}

 protected:
  void CaptureStart() override { from_ = get_(); }
  void Apply(float t) override { set_(Lerp(from_, to_, t)); }

 private:
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  Color from_{}, to_;
};

// Steps played one after another: tweens, pauses and calls.
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { SetEase(Ease::Linear); }
  Sequence& Append(const TweenPtr& tween);
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // Plays with the step appended last.
  Sequence& Join(const TweenPtr& tween);

 protected:
  void Apply(float) override {}
  void Render() override;
  void ResetChildren() override;
  void RewindValues() override;

 private:
  struct Step {
    double start;
    TweenPtr tween;
    std::function<void()> callback;
    bool done = false;
  };
  std::vector<Step> steps_;
  double lastStart_ = 0;
};

class TweenEngine {
 public:
  TweenEngine() { active_.reserve(128); }
  void Add(const TweenPtr& tween, uint64_t frame);
  void Update(double dt, uint64_t frame);
  void KillAll();
  size_t ActiveCount() const;
  // A tween is playing (a paused one waits for a call, not for frames).
  bool AnyPlaying() const;

 private:
  std::vector<TweenPtr> active_;
};

// Factories: the tween is registered with the current engine and plays at once.
std::shared_ptr<FloatTween> TweenValue(std::function<float()> get, std::function<void(float)> set, float to,
                                       double duration);
std::shared_ptr<ColorTween> TweenColor(std::function<Color()> get, std::function<void(Color)> set, Color to,
                                       double duration);
std::shared_ptr<Sequence> NewSequence();

}  // namespace eng
