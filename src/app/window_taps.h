#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace aed {

// --tap PATH (repeatable): clicks each phone-canvas control in turn where the
// window shows it (the centre of its rect on the device screen, through the
// same hit test as the pointer), or a viewer-canvas control through its gaze
// target's click (the viewer's trigger), once it has been active and
// interactable for a moment, so that a window run can be walked to a page
// without hands.
// Survives scene loads; a control that does not become tappable within the
// wait ends the walk with an error in the log.
class WindowTaps : public eng::Component {
 public:
  static constexpr double kSettleSeconds = 0.4;  // past a page's fade-in
  static constexpr double kWaitSeconds = 15;

  std::vector<std::string> paths;

  void Awake() override;
  void Update() override;

 private:
  bool Tappable(const eng::Object& o) const;
  void TapAtCentre(eng::Object& o);

  size_t next_ = 0;
  double waited_ = 0;
  double ready_ = 0;
};

// Starts the walk over `paths` (nothing when empty).
void StartWindowTaps(eng::Engine& engine, std::vector<std::string> paths);

}  // namespace aed
