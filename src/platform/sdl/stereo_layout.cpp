/*
 * Works out the lens view's geometry without calling the graphics library: a pixel becomes a
 * tangent offset from its lens centre, the profile distorts that radius, and the result is scaled
 * to a picture point. MakeStereoLayout fixes the scales, PicturePointAt applies them to one pixel,
 * and BuildDistortionMesh samples that on a grid. A layout must be used with the profile it was
 * made from, since its scales derive from it.
 */
#include "platform/sdl/stereo_layout.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

StereoLayout MakeStereoLayout(const eng::ViewerProfile& p, int width, int height) {
  StereoLayout l;
  l.width = std::max(width, 2);
  l.height = std::max(height, 1);
  // An odd width leaves the spare column to the right half: width 5 gives halves of 2 and 3.
  l.eyeWidth = l.width / 2;
  l.eyeAspect = float(l.eyeWidth) / float(l.height);
  // Dividing by 360 both halves the angle and turns degrees into radians, so 90 degrees gives tan
  // 45, which is 1.
  l.pictureTanY = std::tan(p.fieldOfView * kPi / 360.0f);
  l.pictureTanX = l.pictureTanY * l.eyeAspect;
  l.tanPerPixel = eng::UndistortRadius(p, l.pictureTanY) / (float(l.height) * 0.5f);
  // Metres on the screen per pixel: a tangent unit is screenToLens metres.
  const float lensOffset = p.lensSeparation * 0.5f / (l.tanPerPixel * p.screenToLens);
  // With separation 0.06, screenToLens 0.04 and 0.002 tangent units per pixel, the offset is 0.03
  // / 0.00008 = 375 pixels. The clamps below keep a lens centre inside its own half when the
  // offset exceeds it.
  const float middle = float(l.eyeWidth);
  l.lensCentreX[0] = std::clamp(middle - lensOffset, 0.0f, middle);
  l.lensCentreX[1] = std::clamp(middle + lensOffset, middle, float(l.width));
  l.lensCentreY = float(l.height) * 0.5f;
  return l;
}

eng::Vec2 PicturePointAt(const StereoLayout& l, const eng::ViewerProfile& p, int eye, eng::Vec2 pixel) {
  const float tx = (pixel.x - l.lensCentreX[eye]) * l.tanPerPixel;
  const float ty = (pixel.y - l.lensCentreY) * l.tanPerPixel;
  const float r = std::sqrt(tx * tx + ty * ty);
  // At the lens centre r is 0 and the division would fail; the scale there is 1.
  const float scale = r > 0 ? eng::DistortRadius(p, r) / r : 1;
  return {tx * scale / (2 * l.pictureTanX) + 0.5f, ty * scale / (2 * l.pictureTanY) + 0.5f};
}

void BuildDistortionMesh(const StereoLayout& l, const eng::ViewerProfile& p, int cells, std::vector<float>& vertices,
                         std::vector<unsigned>& indices) {
  vertices.clear();
  indices.clear();
  const int n = std::max(cells, 1), columns = n + 1;
  for (int eye = 0; eye < 2; ++eye) {
    const float left = eye == 0 ? 0.0f : float(l.eyeWidth);
    const float right = eye == 0 ? float(l.eyeWidth) : float(l.width);
    // The right eye has its own vertices along the seam, because picture points and eye numbers
    // differ there. With 40 cells an eye has 41 * 41 = 1681 vertices, so the right eye starts at
    // 1681.
    const unsigned first = unsigned(vertices.size() / kDistortionVertexFloats);
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        const eng::Vec2 pixel{left + (right - left) * float(i) / float(n), float(l.height) * float(j) / float(n)};
        const eng::Vec2 uv = PicturePointAt(l, p, eye, pixel);
        vertices.insert(vertices.end(),
                        {pixel.x / float(l.width) * 2 - 1, pixel.y / float(l.height) * 2 - 1, uv.x, uv.y, float(eye)});
      }
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        // a is the cell's bottom left corner and b the one above it, one row of columns further
        // on.
        const unsigned a = first + unsigned(j * columns + i), b = a + unsigned(columns);
        indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
      }
  }
}

eng::UiRect CloseMarkRect(int width, int height) {
  // A 1920 x 1080 screen gives 75.6, rounded to 76, and a margin of 25.
  const float side = std::round(std::clamp(float(std::min(width, height)) * 0.07f, 24.0f, 96.0f));
  const float margin = std::round(side / 3);
  return {margin, margin, margin + side, margin + side};
}

}  // namespace plat
