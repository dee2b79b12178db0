#include "platform/gl/stereo_layout.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kMaxPictureTexels = 4096;  // per side of an eye's picture

// The half extents, in screen tangent units, of what a picture of half
// extents (x, y) covers through the lens: a picture point p is shown along p
// at UndistortRadius(|p|). The map keeps order along each ray, so the
// picture's edge makes the covered area's edge.
eng::Vec2 ScreenExtent(const eng::ViewerProfile& p, float x, float y) {
  constexpr int kSteps = 32;
  eng::Vec2 extent{0, 0};
  for (int i = 0; i <= kSteps; ++i) {
    const float t = float(i) / kSteps;
    for (const eng::Vec2 q : {eng::Vec2{x, y * t}, eng::Vec2{x * t, y}}) {
      const float r = std::hypot(q.x, q.y);
      const float scale = r > 0 ? eng::UndistortRadius(p, r) / r : 1;
      extent.x = std::max(extent.x, q.x * scale);
      extent.y = std::max(extent.y, q.y * scale);
    }
  }
  return extent;
}

// The picture's half width: as wide as it is high, unless that would reach
// past the screen's middle (lenses close together), then as wide as reaches it.
float PictureTanX(const eng::ViewerProfile& p, float tanY, float lensFromMiddle) {
  if (ScreenExtent(p, tanY, tanY).x <= lensFromMiddle) return tanY;
  float low = 0, high = tanY;
  for (int i = 0; i < 30; ++i) {
    const float mid = (low + high) / 2;
    if (ScreenExtent(p, mid, tanY).x <= lensFromMiddle)
      low = mid;
    else
      high = mid;
  }
  return low;
}

int Texels(float tangents, float pixelsPerTangent) {
  return std::clamp(int(std::lround(tangents * pixelsPerTangent)), 1, kMaxPictureTexels);
}

}  // namespace

StereoLayout MakeStereoLayout(const eng::ViewerProfile& p, int width, int height) {
  StereoLayout l;
  l.width = std::max(width, 2);
  l.height = std::max(height, 1);
  l.eyeWidth = l.width / 2;
  // The lens centre's distance from the middle, in tangent units: a tangent
  // unit is screenToLens metres on the screen.
  const float lensFromMiddle = p.lensSeparation * 0.5f / p.screenToLens;
  l.pictureTanY = std::tan(p.fieldOfView * kPi / 360.0f);
  l.pictureTanX = PictureTanX(p, l.pictureTanY, lensFromMiddle);
  l.pictureAspect = l.pictureTanX / l.pictureTanY;
  // The largest scale at which the picture fits between the lens centre and
  // the half's outer edge, and above and below the lens centre.
  const eng::Vec2 extent = ScreenExtent(p, l.pictureTanX, l.pictureTanY);
  const float pixelsPerTangent =
      std::min(float(l.eyeWidth) / (extent.x + lensFromMiddle), float(l.height) * 0.5f / extent.y);
  l.tanPerPixel = 1 / pixelsPerTangent;
  const float middle = float(l.eyeWidth), lensOffset = lensFromMiddle * pixelsPerTangent;
  l.lensCentreX[0] = middle - lensOffset;
  l.lensCentreX[1] = middle + lensOffset;
  l.lensCentreY = float(l.height) * 0.5f;
  l.pictureWidth = Texels(2 * l.pictureTanX, pixelsPerTangent);
  l.pictureHeight = Texels(2 * l.pictureTanY, pixelsPerTangent);
  return l;
}

eng::Vec2 PicturePointAt(const StereoLayout& l, const eng::ViewerProfile& p, int eye, eng::Vec2 pixel) {
  const float tx = (pixel.x - l.lensCentreX[eye]) * l.tanPerPixel;
  const float ty = (pixel.y - l.lensCentreY) * l.tanPerPixel;
  const float r = std::sqrt(tx * tx + ty * ty);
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
        const unsigned a = first + unsigned(j * columns + i), b = a + unsigned(columns);
        indices.insert(indices.end(), {a, a + 1, b, a + 1, b + 1, b});
      }
  }
}

eng::UiRect CloseMarkRect(int width, int height) {
  const float side = std::round(std::clamp(float(std::min(width, height)) * 0.07f, 24.0f, 96.0f));
  const float margin = std::round(side / 3);
  return {margin, margin, margin + side, margin + side};
}

}  // namespace plat
