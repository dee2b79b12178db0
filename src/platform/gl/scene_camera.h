#pragma once
#include <glm/mat4x4.hpp>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/math.h"

namespace plat {

// A perspective view from the scene's camera, eng::FindMainCamera (the origin
// looking along +z when there is none). Scene
// coordinates are x right, y up, z forward; the camera looks along its
// transform's Forward().
struct CameraView {
  static constexpr float kFieldOfViewDegrees = eng::Camera::kDefaultFieldOfView;  // vertical
  static constexpr float kNear = 0.05f;
  static constexpr float kFar = 1000;

  glm::mat4 projection{1};
  glm::mat4 view{1};
  glm::mat4 rotationOnly{1};  // the view without the camera's position
  eng::Vec3 position;
};

// Where the scene's camera is and how it is turned.
struct CameraPose {
  eng::Vec3 position;
  eng::Quat rotation;
};
CameraPose CameraPoseOf(const eng::Engine& engine);

// fieldOfView: vertical, degrees.
CameraView MakeCameraView(eng::Vec3 position, eng::Quat rotation, float aspect,
                          float fieldOfView = CameraView::kFieldOfViewDegrees);
CameraView CameraOf(const eng::Engine& engine, float aspect);

// One eye of a stereo pair (0 left, 1 right): the camera moved half the eye
// distance along its own right, looking the same way.
CameraView MakeEyeView(const CameraPose& head, int eye, float interpupillaryDistance, float aspect, float fieldOfView);

// Object rotation and translation as a model matrix; scale per axis.
glm::mat4 ModelMatrix(eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale);

}  // namespace plat
