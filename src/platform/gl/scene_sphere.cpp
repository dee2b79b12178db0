/*
 * Finds the 360 player whose sphere is active in the scene and turns its state into what the
 * renderer needs to draw the sphere.
 */
#include "platform/gl/scene_sphere.h"

#include "engine/mesh_renderer.h"

namespace plat {

eng::VideoPlayer360* ShownSpherePlayer(const eng::Engine& engine) {
  eng::VideoPlayer360* player = engine.FindComponent<eng::VideoPlayer360>();
  const eng::Object* sphere = player ? player->videoSphere.get() : nullptr;
  return sphere && sphere->activeInHierarchy() ? player : nullptr;
}

bool FillSphereFrame(const eng::VideoPlayer360& player, Renderer& renderer, GLuint videoTexture, SphereFrame& frame) {
  const eng::Object* sphere = player.videoSphere.get();
  if (!sphere) return false;
  frame.rotation = sphere->transform().rotation();
  const eng::SphereLook look = eng::LookOfSphere(*sphere);
  frame.saturation = look.saturation;
  // A still that can be loaded wins over the video, and the video over the test pattern; a missing
  // still leaves the choice made here in place.
  frame.texture = videoTexture ? videoTexture : renderer.sphere().testPattern();
  if (look.still) {
    const GlTexture* still = renderer.Picture(*look.still);  // a missing one is reported once
    if (still) frame.texture = still->id();
  }
  return frame.texture != 0;
}

}  // namespace plat
