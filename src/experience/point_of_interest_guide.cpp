/*
 * Each frame, projects the point of interest to the screen and shows a marker, an edge arrow or a
 * debug dot there. DecideTrainee and DecideDebugDot check the conditions, DecideGuide does the
 * geometry from plain numbers, and Place turns a decision into a canvas position or hides the
 * object. The debug switch rules out one of the two decisions, so the trainee's guide and the dot
 * are never shown together.
 */
#include "experience/point_of_interest_guide.h"

#include <algorithm>
#include <cmath>

#include "base/debug_manager.h"
#include "base/enums.h"
#include "base/session.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/ui_layout.h"
#include "experience/point_of_interest_manager.h"
#include "experience/vr_video_ctrl_edit.h"

namespace aed {

namespace {

constexpr float kPi = 3.14159265358979f;

// A depth of zero or less counts as outside; points exactly on the margin count as inside.
bool InsideMargin(eng::Vec3 p, int width, int height, float margin) {
  return p.z > 0 && p.x >= margin && p.x <= float(width) - margin && p.y >= margin && p.y <= float(height) - margin;
}

void Hide(const eng::Ref<eng::Object>& o) {
  if (o && o->activeSelf()) o->SetActive(false);
}

}  // namespace

// The order must match ArrowPictureIndex: entry k is the picture for k times 45 degrees.
const std::array<const char*, 8> PointOfInterestGuide::kArrowPictures = {
    "Images/poi_arrow_0.png", "Images/poi_arrow_1.png", "Images/poi_arrow_2.png", "Images/poi_arrow_3.png",
    "Images/poi_arrow_4.png", "Images/poi_arrow_5.png", "Images/poi_arrow_6.png", "Images/poi_arrow_7.png"};

// On a 1000 x 500 screen with margin 100, a point in front at (1500, 350) lies (1000, 100) from
// the centre. The arrow may move 400 sideways and 150 up or down, giving scales of 0.4 and 1.5;
// the smaller puts it at (900, 290), at about 6 degrees.
GuideDecision DecideGuide(eng::Vec3 screen, int width, int height, float margin) {
  if (width <= 0 || height <= 0) return {};
  if (InsideMargin(screen, width, height, margin)) return {GuideDecision::Kind::Marker, {screen.x, screen.y}, 0};
  const eng::Vec2 centre{float(width) / 2, float(height) / 2};
  eng::Vec2 dir{screen.x - centre.x, screen.y - centre.y};
  if (screen.z <= 0) {
    // Behind: the projection is mirrored through the centre, and the way
    // round is sideways.
    dir = {centre.x - screen.x, centre.y - screen.y};
    // A full width sideways against at most half a height makes the side edge the nearer limit. On
    // that same screen, (600, 300) behind the viewer becomes (-1000, -50), and the arrow lands at
    // (100, 230) on the left.
    dir.x = dir.x < 0 ? -float(width) : float(width);
    dir.y = std::clamp(dir.y, -centre.y, centre.y);
  }
  // Reached when the margin exceeds half the screen and the point is dead centre. Without a
  // direction both scales would be infinite and the position not a number, so the arrow points
  // right.
  if (dir.x == 0 && dir.y == 0) dir = {1, 0};
  // A margin larger than half the screen leaves no room, and the arrow then stays at the centre on
  // that axis.
  const float halfW = std::max(centre.x - margin, 0.0f), halfH = std::max(centre.y - margin, 0.0f);
  const float sx = dir.x != 0 ? halfW / std::fabs(dir.x) : INFINITY;
  const float sy = dir.y != 0 ? halfH / std::fabs(dir.y) : INFINITY;
  const float s = std::min(sx, sy);
  return {GuideDecision::Kind::EdgeArrow,
          {centre.x + dir.x * s, centre.y + dir.y * s},
          std::atan2(dir.y, dir.x) * 180.0f / kPi};
}

int ArrowPictureIndex(float angleDegrees) {
  // 100 degrees rounds to 2 and 350 to 8, which wraps to 0. The remainder keeps the sign, so -45
  // gives -1 and is lifted to 7; 180 and -180 both give 4.
  const int k = int(std::lround(angleDegrees / 45.0f)) % 8;
  return k < 0 ? k + 8 : k;
}

void PointOfInterestGuide::Awake() {
  Hide(marker);
  Hide(arrow);
  Hide(debugDot);
}

GuideDecision PointOfInterestGuide::DecideTrainee() const {
  if (!enabledByConfig || wiring.Debugging()) return {};
  if (wiring.Device() != DeviceT::SmartPhone) return {};
  PointOfInterestManager* poi = PointOfInterestManager::i.get();
  if (!poi || !poi->isActive || !poi->target) return {};
  // The flow leaves isActive set under the end page: only while the video runs.
  if (!VrVideoCtrlEdit::i || !VrVideoCtrlEdit::i->isVideoPlaying()) return {};
  const eng::Camera* cam = eng::Camera::main(engine());
  if (!cam) return {};
  const eng::Device& d = engine().device();
  // Half the arrow plus the gap keeps the whole picture on screen. The gap is already in pixels
  // and is not scaled: at 0.5 pixels per unit the margin is 45 + 16 = 61.
  const float margin = kArrowSize * PixelsPerUnit() / 2 + kEdgeGap;
  return DecideGuide(cam->WorldToScreenPoint(poi->target->transform().position()), d.ScreenWidth(), d.ScreenHeight(),
                     margin);
}

GuideDecision PointOfInterestGuide::DecideDebugDot() const {
  if (!wiring.Debugging()) return {};
  PointOfInterestManager* poi = PointOfInterestManager::i.get();
  if (!poi || !poi->target) return {};
  const auto* mesh = poi->target->GetComponent<eng::MeshRenderer>();
  if (!mesh || !mesh->isActiveAndEnabled()) return {};
  const eng::Camera* cam = eng::Camera::main(engine());
  if (!cam) return {};
  const eng::Device& d = engine().device();
  const eng::Vec3 p = cam->WorldToScreenPoint(poi->target->transform().position());
  // The dot has no arrow to stand in for it, so a target off screen or behind the camera shows
  // nothing.
  if (!InsideMargin(p, d.ScreenWidth(), d.ScreenHeight(), 0)) return {};
  return {GuideDecision::Kind::Marker, {p.x, p.y}, 0};
}

float PointOfInterestGuide::PixelsPerUnit() const {
  const eng::Canvas* canvas = eng::CanvasOf(object());
  return canvas ? eng::FitScreenCanvas(*canvas, eng::ScreenSizeOf(engine())).pixelsPerUnit : 1.0f;
}

void PointOfInterestGuide::Place(const eng::Ref<eng::Object>& o, const GuideDecision& decision, float ppu) {
  if (!o) return;
  if (decision.kind == GuideDecision::Kind::None) {
    Hide(o);
    return;
  }
  eng::Transform& t = o->transform();
  // Anchoring at the bottom left gives the position the same origin as the decision's pixels.
  // Dividing by the scale turns them into canvas units: 900 pixels at 1.5 per unit become 600.
  t.anchorMin = t.anchorMax = {0, 0};
  t.anchoredPosition = decision.position * (1.0f / ppu);
  if (!o->activeSelf()) o->SetActive(true);
}

void PointOfInterestGuide::LateUpdate() {
  last = DecideTrainee();
  lastDot = DecideDebugDot();
  const float ppu = PixelsPerUnit();
  // Marker and arrow both get a decision every frame, an empty one for the kind not chosen, so
  // switching between them hides the old one at once.
  Place(marker, last.kind == GuideDecision::Kind::Marker ? last : GuideDecision{}, ppu);
  Place(arrow, last.kind == GuideDecision::Kind::EdgeArrow ? last : GuideDecision{}, ppu);
  if (arrow && last.kind == GuideDecision::Kind::EdgeArrow)
    if (auto* image = arrow->GetComponent<eng::UiImage>())
      image->texture = kArrowPictures[size_t(ArrowPictureIndex(last.angleDegrees))];
  Place(debugDot, lastDot, ppu);
}

}  // namespace aed
