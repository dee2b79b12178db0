#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace eng {

// What a surface is drawn with: a main picture and named float properties
// (for example "_Saturation": 0 grey, 1 full colour). Several renderers may
// share one material; the window's back end reads it each frame.
class Material {
 public:
  std::string mainTexture;  // asset name; empty: none

  // A property set before is overwritten in place, without allocating.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0) const;

 private:
  std::vector<std::pair<std::string, float>> floats_;
};

// A surface of the scene drawn with a material; the mesh itself is the back
// end's (the video sphere draws its own).
class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

// What a video sphere shows this frame. An active surface inside it (a child
// with a renderer and a picture) covers the video with its still picture; the
// saturation is that of the sphere's own material (full colour without one).
struct SphereLook {
  const std::string* still = nullptr;  // null: the video
  float saturation = 1;
};
SphereLook LookOfSphere(const Object& sphere);

}  // namespace eng
