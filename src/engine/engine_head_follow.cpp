/*
 * Turns the main camera with the viewer's head each frame, and gives back its own rotation when
 * viewing stops or the camera is deactivated or destroyed.
 */
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/xr_session.h"

namespace eng {

void Engine::FollowHead() {
  const bool viewing = xr_->IsInitializationComplete() && xr_->HasActiveLoader();
  Object* camera = headCamera_.get();
  if (camera && (!viewing || camera->IsPendingDestroy() || !camera->activeInHierarchy())) {
    camera->transform().localRotation = headCameraRest_;
    headCamera_.reset();
    camera = nullptr;
  }
  if (!viewing) return;
  if (!camera) {
    camera = FindMainCamera(*this);
    if (!camera) return;
    headCamera_ = camera;
    // Saved before the first overwrite, or the head's rotation would be restored.
    headCameraRest_ = camera->transform().localRotation;
  }
  camera->transform().localRotation = xr_->HeadRotation();
}

}  // namespace eng
