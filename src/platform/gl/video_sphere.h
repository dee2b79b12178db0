#pragma once
#include <glm/mat4x4.hpp>

#include "engine/math.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture.h"

namespace plat {

// What the sphere shows this frame: an equirectangular picture (row 0 at the
// top), the sphere object's rotation, and the saturation of the picture
// (0 grey, 1 full colour; the pause-frame surface's "_Saturation").
struct SphereFrame {
  GLuint texture = 0;
  eng::Quat rotation;
  float saturation = 1;
};

// The inside of a sphere around the camera, textured with a 360-degree
// picture. Looking along +z shows the picture's centre; +x (right) its
// three-quarter column; +y its top row.
class VideoSphere {
 public:
  bool Init();
  void Shutdown();
  // viewRotation: the camera's view without its position, so the sphere is
  // always centred on the viewer.
  void Draw(const SphereFrame& frame, const glm::mat4& projection, const glm::mat4& viewRotation);
  // A coloured grid for when no video picture is there yet.
  GLuint testPattern() const { return pattern_.id(); }

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLint uMvp_ = -1, uTexture_ = -1, uSaturation_ = -1;
  GLsizei indexCount_ = 0;
  GlTexture pattern_;
};

}  // namespace plat
