#pragma once
#include "engine/engine.h"
#include "engine/video_player.h"
#include "platform/gl/renderer.h"

namespace plat {

// The scene's live player when its video sphere is shown this frame; null otherwise.
eng::VideoPlayer360* ShownSpherePlayer(const eng::Engine& engine);

// Fills the sphere's frame of a shown player: the sphere's rotation and
// saturation, the video's picture (videoTexture; 0: the test pattern) or,
// while the pause-frame surface is shown, its still picture. False when there
// is nothing to draw.
bool FillSphereFrame(const eng::VideoPlayer360& player, Renderer& renderer, GLuint videoTexture, SphereFrame& frame);

}  // namespace plat
