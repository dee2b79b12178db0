/*
 * Stores a material's float properties in a small list searched in order, and works out what a
 * video sphere shows. The still returned by LookOfSphere points into a child's material, so it
 * lasts only while that material lives and its picture name is unchanged.
 */
#include "engine/mesh_renderer.h"

#include "engine/object.h"

namespace eng {

void Material::SetFloat(std::string_view name, float value) {
  for (auto& [key, v] : floats_)
    if (key == name) {
      v = value;
      return;
    }
  floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  for (const auto& [key, v] : floats_)
    if (key == name) return v;
  return fallback;
}

SphereLook LookOfSphere(const Object& sphere) {
  SphereLook look;
  if (const auto* own = sphere.GetComponent<MeshRenderer>(); own && own->material)
    look.saturation = own->material->GetFloat("_Saturation", 1);
  // Children are tried in order and the first that qualifies wins; deeper descendants are not
  // searched.
  for (size_t k = 0; k < sphere.ChildCount(); ++k) {
    const Object* child = sphere.Child(k);
    if (!child->activeInHierarchy()) continue;
    const auto* surface = child->GetComponent<MeshRenderer>();
    if (surface && surface->enabled() && surface->material && !surface->material->mainTexture.empty()) {
      look.still = &surface->material->mainTexture;
      return look;
    }
  }
  return look;
}

}  // namespace eng
