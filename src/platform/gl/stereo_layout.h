#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/ui_rect.h"
#include "engine/viewer_profile.h"

namespace plat {

// Where the eyes' pictures go on a side-by-side screen of width x height
// pixels (x from the left, y from the bottom), whatever its shape: the left
// eye's half is [0, eyeWidth), the right eye's [eyeWidth, width). Each eye's
// picture spans the profile's field of view both ways (narrower across when
// the lenses sit so close that it would reach into the other eye's half),
// and is shown through the lens pre-distortion centred on the lens: a screen
// point at tangent radius r from the lens centre shows the picture at radius
// r (1 + k1 r^2 + k2 r^4). The lens centres sit the profile's lens separation
// apart about the middle, and the screen's scale is the largest at which the
// whole picture stays inside its half: the rest is black, never a cut picture.
struct StereoLayout {
  int width = 0, height = 0, eyeWidth = 0;
  float pictureAspect = 1;                  // an eye's picture, width / height
  int pictureWidth = 1, pictureHeight = 1;  // its texels (one per pixel at the lens centre)
  float tanPerPixel = 0;                    // tangent units per screen pixel (undistorted side)
  float pictureTanX = 0, pictureTanY = 0;   // half extents of an eye's picture, tangent units
  float lensCentreX[2] = {0, 0};            // pixels from the screen's left edge, per eye (0 left)
  float lensCentreY = 0;                    // pixels from the bottom
};

StereoLayout MakeStereoLayout(const eng::ViewerProfile& profile, int width, int height);

// Where in an eye's picture ((0,0) bottom left, (1,1) top right; outside
// that range: beyond the picture, drawn black) the screen pixel shows.
eng::Vec2 PicturePointAt(const StereoLayout& layout, const eng::ViewerProfile& profile, int eye, eng::Vec2 pixel);

// The distortion mesh of both eyes: per vertex its position in clip space
// (x, y), its picture point (u, v, as PicturePointAt) and the eye (0 or 1);
// triangles in `indices`. `cells` squares across each eye's half.
void BuildDistortionMesh(const StereoLayout& layout, const eng::ViewerProfile& profile, int cells,
                         std::vector<float>& vertices, std::vector<unsigned>& indices);
constexpr int kDistortionVertexFloats = 5;

// The close mark ("x" at the top left of the stereo screen) in pixels from
// the screen's top left, as the pointer reports positions: a press inside it
// is the viewer's close button.
eng::UiRect CloseMarkRect(int width, int height);

}  // namespace plat
