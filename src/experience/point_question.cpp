/*
 * Steers the viewer's gaze to an open question. Update asks ShouldAct whether a question is
 * waiting in viewer mode, and Point then picks one arrow from the target's direction and from what
 * the centre of the view hits.
 */
#include "experience/point_question.h"

#include "base/enums.h"
#include "base/session.h"
#include "engine/device.h"
#include "engine/engine.h"
#include "experience/page_question.h"
#include "experience/point_of_interest_manager.h"
#include "flow/manager_flow_base.h"

namespace aed {

void PointQuestion::Awake() {
  camera = GetComponent<eng::Camera>();
  for (eng::Object* a : {arrow_Right.get(), arrow_Left.get(), arrowTop.get(), arrowBottom.get()})
    if (a) a->SetActive(false);
  SetImage(false);
}

void PointQuestion::OnGUI() { DrawPointDebugLabel(d, wiring.Debugging()); }

void PointQuestion::Update() {
  if (ShouldAct()) Point();
}

bool PointQuestion::ShouldAct() const {
  if (wiring.Device() != DeviceT::Cardboard) return false;
  const Navigation* flow = wiring.navigation.get();
  if (!flow || flow->CurrentPageOpen() != PageT::Question) return false;
  // A supplied questionWaiting replaces the page lookup entirely; otherwise the first registered
  // question page decides by its running timer.
  if (questionWaiting) return questionWaiting();
  for (auto& registered : flow->Pages())
    if (auto* page = dynamic_cast<Page_Question*>(registered.get())) return page->IsTimerGo;
  return false;
}

void PointQuestion::SetImage(bool enabled) {
  if (img) img->SetEnabled(enabled);
}

// Passing null matches none of the existing arrows and so hides them all.
void PointQuestion::ShowOnly(eng::Object* arrow) {
  for (eng::Object* a : {arrow_Right.get(), arrow_Left.get(), arrowTop.get(), arrowBottom.get()})
    if (a) a->SetActive(a == arrow);
}

void PointQuestion::Point() {
  if (!camera || !target) return;
  const eng::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f});
  const eng::Camera* main = eng::Camera::main(engine());
  if (!main) main = camera.get();
  const eng::Vec3 aim = target->transform().position() + offset;
  // The offset shifts only the point used for the left or right choice; the behind test below uses
  // the target's own position.
  const float screenX = main->WorldToScreenPoint(aim).x;
  const bool leftHalf = screenX < float(engine().device().ScreenWidth()) / 2;
  // A negative dot product means the target is more than 90 degrees away from the view direction.
  const bool behind = eng::Dot(target->transform().position() - transform().position(), transform().Forward()) < 0;
  if (behind) {
    SetImage(true);
    d = leftHalf ? "right back " : "left back ";
    // The projection of a point behind the camera is mirrored, so the left half of the screen
    // calls for a turn to the right, the reverse of the case in front.
    ShowOnly(leftHalf ? arrow_Right.get() : arrow_Left.get());
    return;
  }
  eng::RaycastHit hit;
  // What the gaze hits decides the vertical hint: on the sky the user must look down, on the floor
  // up, and on the question no hint is needed. A hit with another tag leaves the display as it
  // was.
  if (eng::Physics::Raycast(engine(), ray, hit)) {
    const std::string& tag = hit.object->tag;
    if (tag == "Question") {
      SetImage(false);
      ShowOnly(nullptr);
      d = "Question";
    } else if (tag == "Sky") {
      SetImage(true);
      d = "Sky front ";
      ShowOnly(arrowBottom.get());
    } else if (tag == "Floor") {
      SetImage(true);
      d = "floor front ";
      ShowOnly(arrowTop.get());
    }
    return;
  }
  // The gaze hits nothing, so the arrow points to the side of the screen on which the target lies.
  SetImage(true);
  d = leftHalf ? "right front " : "left front ";
  ShowOnly(leftHalf ? arrow_Left.get() : arrow_Right.get());
}

}  // namespace aed
