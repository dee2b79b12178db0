/*
 * Turns scene positions and rotations into the OpenGL matrices the renderer draws with. Each
 * camera view, for the phone or for one eye, ends in MakeCameraView, which negates the forward
 * axis because the scene looks along +z and eye space along -z.
 */
#include "platform/gl/scene_camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera.h"

namespace plat {

namespace {

glm::vec3 ToGlm(eng::Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

CameraView MakeCameraView(eng::Vec3 position, eng::Quat rotation, float aspect, float fieldOfView) {
  CameraView v;
  glm::vec3 r = ToGlm(rotation * eng::Vec3{1, 0, 0});
  glm::vec3 u = ToGlm(rotation * eng::Vec3{0, 1, 0});
  glm::vec3 f = ToGlm(rotation * eng::Vec3{0, 0, 1});
  // Eye space: right is +x, up is +y, forward is -z.
  glm::mat4 rot(1);
  // glm indexes by column first, so the camera's axes fill the rows: the transpose of a rotation
  // is its inverse. A point 3 m ahead comes out at z = -3.
  rot[0][0] = r.x, rot[1][0] = r.y, rot[2][0] = r.z;
  rot[0][1] = u.x, rot[1][1] = u.y, rot[2][1] = u.z;
  rot[0][2] = -f.x, rot[1][2] = -f.y, rot[2][2] = -f.z;
  v.rotationOnly = rot;
  v.position = position;
  // The move to the origin applies first, then the turn; the other way round the camera would
  // swing about the scene's origin.
  v.view = rot * glm::translate(glm::mat4(1), -ToGlm(position));
  v.projection =
      glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, CameraView::kNear, CameraView::kFar);
  return v;
}

CameraPose CameraPoseOf(const eng::Engine& engine) {
  const eng::Object* cam = eng::FindMainCamera(engine);
  if (!cam) return {};
  return {cam->transform().position(), cam->transform().rotation()};
}

CameraView CameraOf(const eng::Engine& engine, float aspect) {
  const CameraPose pose = CameraPoseOf(engine);
  return MakeCameraView(pose.position, pose.rotation, aspect);
}

CameraView MakeEyeView(const CameraPose& head, int eye, float interpupillaryDistance, float aspect, float fieldOfView) {
  // An eye distance of 0.064 m puts the left eye at -0.032 and the right at 0.032.
  const float side = eye == 0 ? -0.5f : 0.5f;
  const eng::Vec3 position = head.position + head.rotation * eng::Vec3{side * interpupillaryDistance, 0, 0};
  return MakeCameraView(position, head.rotation, aspect, fieldOfView);
}

glm::mat4 ModelMatrix(eng::Vec3 position, eng::Quat q, eng::Vec3 scale) {
  glm::vec3 x = ToGlm(q * eng::Vec3{scale.x, 0, 0});
  glm::vec3 y = ToGlm(q * eng::Vec3{0, scale.y, 0});
  glm::vec3 z = ToGlm(q * eng::Vec3{0, 0, scale.z});
  glm::mat4 m(1);
  m[0] = glm::vec4(x, 0);
  m[1] = glm::vec4(y, 0);
  m[2] = glm::vec4(z, 0);
  m[3] = glm::vec4(ToGlm(position), 1);
  return m;
}

}  // namespace plat
