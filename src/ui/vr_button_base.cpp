/*
 * Connects a gaze target's over, out and click signals to a control. Awake settles the target
 * before OnEnable subscribes to it, so a target assigned while the control is enabled is not
 * listened to until the next enabling.
 */
#include "ui/vr_button_base.h"

#include "engine/log.h"

namespace aed {

void VR_ButtonBase::Awake() {
  // Scene data may name a target elsewhere; one on this object comes first.
  if (autoReferenced)
    if (eng::GazeTarget* own = GetComponent<eng::GazeTarget>()) interactiveItem = own;
  WarnWithoutTarget();
}

void VR_ButtonBase::WarnWithoutTarget() const {
  if (!interactiveItem) eng::Log::Warn("Gaze target not found! objName = " + name());
}

// OnClick is virtual, so a completed fill runs the subclass's version.
void VR_ButtonBase::HandleOver(eng::Vec3) {
  eng::StartGazeSelection(*this, reticleClick_, selectionFillRoutine, &VR_ButtonBase::OnClick);
}

void VR_ButtonBase::HandleOut() { eng::EndGazeSelection(*this, reticleClick_, selectionFillRoutine); }

void VR_ButtonBase::OnEnable() {
  subscription_.Subscribe(interactiveItem.get(), this, &VR_ButtonBase::HandleOver, &VR_ButtonBase::HandleOut,
                          &VR_ButtonBase::HandleClick);
}

void VR_ButtonBase::OnDisable() { subscription_.Unsubscribe(); }

}  // namespace aed
