#pragma once
#include <functional>
#include <optional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace eng {

class Engine;

// The viewer's reticle, one per scene: a dot where the gaze ray meets what it
// hits, and a radial that fills while the gaze rests on a control. The fill
// routine runs on the control that starts it; when it completes, the click
// listeners run. The window draws it from the read-only state below.
class GazeReticle : public Component {
 public:
  static constexpr float kDefaultWaitTime = 2;
  // Seconds from an empty radial to the click.
  float waitTime = kDefaultWaitTime;

  ListenerId AddClickListener(std::function<void()> listener) { return clicks_.AddListener(std::move(listener)); }
  void RemoveClickListener(ListenerId id) { clicks_.RemoveListener(id); }
  void ClearClickListeners() { clicks_.RemoveAllListeners(); }
  size_t ClickListenerCount() const { return clicks_.ListenerCount(); }

  // Shows the radial and fills it in proportion to the time elapsed over
  // waitTime, then shows it full, runs the click listeners and hides it. A
  // fill ends quietly when another starts or the radial is hidden; one that
  // is stopped (or whose control goes) hides the radial if it was showing it.
  Routine FillRadial();
  void HideRadial();

  // For the renderer.
  bool IsRadialActive() const { return radialActive_; }
  float FillAmount() const { return fill_; }
  // Where the gaze ray meets what it hits, in the scene; nothing when it
  // meets nothing (the window then draws the reticle at a resting depth).
  const std::optional<Vec3>& HitPoint() const { return hitPoint_; }
  void SetHitPoint(const std::optional<Vec3>& point) { hitPoint_ = point; }

  // The scene's reticle, or null.
  static GazeReticle* Find(const Engine& engine);

 private:
  void RunClickListeners();

  Event<> clicks_;
  bool radialActive_ = false;
  float fill_ = 0;
  uint64_t fillGeneration_ = 0;
  std::optional<Vec3> hitPoint_;
};

}  // namespace eng
