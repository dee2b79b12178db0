/*
 * Measures where a gaze point lies along a bar and ties the bar to its gaze target. OnEnable
 * subscribes to the target that Awake settled on; over records the point and starts the selection,
 * out ends it. OnClick can then pass LastGazePoint to FractionAt.
 */
#include "engine/gaze_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/world_canvas_raycast.h"

namespace eng {

Vec3 GazeBar::StartPointPosition() const {
  // A start point laid out on the canvas is where its rect is, not where its
  // transform sits (the canvas's origin).
  if (Object* start = startPoint.get())
    return WorldPointOnRect(*start, {0.5f, 0.5f}).value_or(start->transform().position());
  return WorldPointOnRect(object(), {0, 0.5f}).value_or(transform().position());
}

float GazeBar::Width() const {
  if (width > 0) return width;
  const std::optional<Vec3> left = WorldPointOnRect(object(), {0, 0.5f});
  const std::optional<Vec3> right = WorldPointOnRect(object(), {1, 0.5f});
  // With either edge unknown the width is 0, which FractionAt answers with 0.
  return left && right ? (*right - *left).Length() : 0.0f;
}

Vec3 GazeBar::LastGazePoint() const {
  // Once the gaze has left, the point of the last over event is returned.
  if (const GazeTarget* t = interactiveItem.get(); t && t->IsOver()) return t->GazePoint();
  return lastGazePoint_;
}

float GazeBar::FractionAt(Vec3 point) const {
  const float w = Width();
  // Negated so that a NaN width is caught too.
  if (!(w > 0)) return 0;
  // Plain distance, whatever the direction: with w = 2, a point 0.5 from the start gives 0.25 and
  // one 3 away clamps to 1.
  const float p = (point - StartPointPosition()).Length() / w;
  return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f;
}

void GazeBar::DrawFill(float fraction) {
  fill_ = std::clamp(fraction, 0.0f, 1.0f);
  if (UiImage* image = fillImage.get()) image->fillAmount = fill_;
}

void GazeBar::HandleOver(Vec3 point) {
  lastGazePoint_ = point;
  StartGazeSelection(*this, reticleClick_, selectionFillRoutine, &GazeBar::OnClick);
}

void GazeBar::HandleOut() { EndGazeSelection(*this, reticleClick_, selectionFillRoutine); }

void GazeBar::Awake() {
  // A target assigned beforehand is kept.
  if (!interactiveItem) interactiveItem = GetComponent<GazeTarget>();
  if (!interactiveItem) Log::Warn("Gaze target not found! objName = " + name());
}

void GazeBar::OnEnable() {
  subscription_.Subscribe(interactiveItem.get(), this, &GazeBar::HandleOver, &GazeBar::HandleOut,
                          &GazeBar::HandleClick);
}

void GazeBar::OnDisable() { subscription_.Unsubscribe(); }

}  // namespace eng
