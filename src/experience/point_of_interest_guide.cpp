#include "experience/point_of_interest_guide.h"

namespace aed {

GuideDecision DecideGuide(eng::Vec3, int, int, float) { return {}; }
void PointOfInterestGuide::Awake() {}
void PointOfInterestGuide::LateUpdate() {}
GuideDecision PointOfInterestGuide::Decide() const { return {}; }
void PointOfInterestGuide::Show(const GuideDecision&) {}

}  // namespace aed
