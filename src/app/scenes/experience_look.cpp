/*
 * Sets up what the trainee looks with and is guided by while the video plays. The swipe control
 * goes on the video object, the point-of-interest manager and the question pointer on the camera,
 * and the guide pictures on the phone canvas. Colliders for the question panel, the sky and the
 * floor give the gaze something to meet. The video object must already carry its player, adapter
 * and sphere, and the canvases must exist, because the parts made here are tied to them by
 * pointer.
 */
#include "app/scenes/experience_look.h"

#include <string>

#include "app/config.h"
#include "device/swipe_camera.h"
#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/video_player.h"
#include "experience/cheat_video.h"
#include "experience/point_of_interest_guide.h"
#include "experience/point_of_interest_manager.h"
#include "experience/point_question.h"
#include "experience/vr_video_ctrl_edit.h"

namespace aed::scenes {

namespace {

constexpr float kViewerArrowsDistance = 2;  // metres in front of the eyes
constexpr float kLookLimitDistance = 6;     // metres above and below the eyes
constexpr float kCheatSecondsBeforeEnd = 3;

// Minimum and maximum anchor coincide, so the size is the picture's own and doesn't stretch with
// the parent. The default anchor is the parent's middle.
eng::Object* MakePicture(eng::Engine& e, const std::string& name, eng::Object* parent, const std::string& texture,
                         float size, eng::Vec2 anchor = {0.5f, 0.5f}, eng::Vec2 offset = {}) {
  eng::Object* o = e.CreateObject(name, parent);
  eng::Transform& t = o->transform();
  t.anchorMin = t.anchorMax = anchor;
  t.sizeDelta = {size, size};
  t.anchoredPosition = offset;
  auto* image = o->AddComponent<eng::UiImage>();
  image->texture = texture;
  // The picture is there to be seen: a touch or gaze passes through to the controls behind it.
  image->raycastTarget = false;
  return o;
}

eng::Object* MakeCollider(eng::Engine& e, const std::string& name, const std::string& tag, eng::Object* parent,
                          eng::Vec3 position, eng::Vec3 size) {
  eng::Object* o = e.CreateObject(name, parent);
  o->tag = tag;
  o->transform().localPosition = position;
  o->AddComponent<eng::BoxCollider>()->size = size;
  return o;
}

// The phone canvas's guide, under the pages.
void MakeGuide(eng::Engine& e, const Wiring& run, eng::Object* mobileCanvas, const AppConfig& config) {
  eng::Object* holder = MakeFullRect(e, "PoiGuide", mobileCanvas);
  // The pages are already children of this canvas, and later siblings draw over earlier ones;
  // without the move the guide would cover them.
  holder->SetAsFirstSibling();
  auto* guide = holder->AddComponent<PointOfInterestGuide>();
  guide->enabledByConfig = config.poiGuide;
  guide->wiring = run;
  guide->marker = MakePicture(e, "marker", holder, "Images/poi_marker.png", PointOfInterestGuide::kMarkerSize);
  guide->arrow =
      MakePicture(e, "arrow", holder, PointOfInterestGuide::kArrowPictures[0], PointOfInterestGuide::kArrowSize);
  guide->debugDot =
      MakePicture(e, "debugTarget", holder, "Images/poi_debug_target.png", PointOfInterestGuide::kDebugDotSize);
}

// Head-locked arrows for the viewer: a small world canvas in front of the eyes.
void MakeQuestionPointer(eng::Engine& e, const Wiring& run, eng::Object* camera, eng::Object* questionTarget) {
  eng::Object* arrows = e.CreateObject("ViewerArrows", camera);
  auto* canvas = arrows->AddComponent<eng::Canvas>();
  canvas->mode = eng::Canvas::Mode::World;
  canvas->referenceSize = {800, 450};
  // The offset is local to the camera, so the arrows keep their place in view however the head
  // turns.
  arrows->transform().localPosition = {0, 0, kViewerArrowsDistance};
  auto* pointer = camera->AddComponent<PointQuestion>();
  pointer->target = questionTarget;
  pointer->wiring = run;
  pointer->img = MakePicture(e, "indicator", arrows, "Images/poi_marker.png", 90)->GetComponent<eng::UiImage>();
  // Each arrow is anchored to the middle of its own edge and moved inwards. On the 800 wide canvas
  // the right one goes from 400 to 320 right of the middle; on the 450 high one the top one goes
  // from 225 to 155 above it.
  pointer->arrow_Right = MakePicture(e, "arrow_Right", arrows, "Images/poi_arrow_0.png", 110, {1, 0.5f}, {-80, 0});
  pointer->arrowTop = MakePicture(e, "arrowTop", arrows, "Images/poi_arrow_2.png", 110, {0.5f, 1}, {0, -70});
  pointer->arrow_Left = MakePicture(e, "arrow_Left", arrows, "Images/poi_arrow_4.png", 110, {0, 0.5f}, {80, 0});
  pointer->arrowBottom = MakePicture(e, "arrowBottom", arrows, "Images/poi_arrow_6.png", 110, {0.5f, 0}, {0, 70});
}

}  // namespace

void MakeExperienceLook(eng::Engine& e, const Wiring& run, const ExperienceLookParts& parts, const AppConfig& config) {
  eng::Object* camera = parts.camera;
  // A camera object that already has its component keeps it, so there is never a second one.
  if (!camera->GetComponent<eng::Camera>()) camera->AddComponent<eng::Camera>();
  camera->SetParent(parts.video);

  auto* look = parts.video->AddComponent<SwipeCamera>();
  // The adapter has to be on the video object by now; otherwise the look control is left with a
  // null pointer.
  look->videoPlayerCtrl = parts.video->GetComponent<VrVideoCtrlEdit>();
  look->session = run.session;

  // The target lives in the video's space: it turns with the swiped sphere.
  eng::VideoPlayer360* player = parts.video->GetComponent<eng::VideoPlayer360>();
  // With no player or no sphere the parent is null, and the target then stands at the top level of
  // the scene and doesn't turn with the video.
  eng::Object* sphere = player ? player->videoSphere.get() : nullptr;
  eng::Object* target = e.CreateObject("PoiTarget", sphere);
  target->AddComponent<eng::MeshRenderer>();
  auto* points = camera->AddComponent<PointOfInterestManager>();
  points->target = target;
  points->debug = run.debug;

  // What the viewer's gaze can meet: the question panel (the viewer canvas),
  // the sky and the floor.
  const eng::Canvas* vr = parts.canvases.vr->GetComponent<eng::Canvas>();
  // Reference size times world scale gives the canvas's extent in the scene. A viewer canvas
  // object without a canvas component falls back to 4 by 2.25, which is also 16:9.
  const eng::Vec2 panel = vr ? vr->referenceSize * vr->worldScale : eng::Vec2{4, 2.25f};
  eng::Object* question =
      MakeCollider(e, "QuestionCollider", "Question", parts.canvases.vr, {}, {panel.x, panel.y, 0.05f});
  // Twice 6 makes sheets 12 by 12, reaching 6 to each side at a height of 6: from the scene's
  // origin, a look straight ahead meets the sky once it is raised about 45 degrees.
  const float span = kLookLimitDistance * 2;
  MakeCollider(e, "Sky", "Sky", nullptr, {0, kLookLimitDistance, 0}, {span, 0.1f, span});
  MakeCollider(e, "Floor", "Floor", nullptr, {0, -kLookLimitDistance, 0}, {span, 0.1f, span});
  // Comes after the colliders, since the pointer takes the question's collider as its target.
  MakeQuestionPointer(e, run, camera, question);

  MakeGuide(e, run, parts.canvases.mobile, config);
  if (parts.flow) parts.flow->AddComponent<CheatVideo>()->beforeEndTime = kCheatSecondsBeforeEnd;
}

}  // namespace aed::scenes
