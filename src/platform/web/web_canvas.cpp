/*
 * Sizes the canvas's drawing buffer within the pixel limits, and keeps one shape for the whole
 * program, all zero until the setter replaces it.
 */
#include "platform/web/web_canvas.h"

#include <algorithm>
#include <cmath>

namespace plat::web {

namespace {
// No WebGL implementation takes a longer side.
constexpr double kMaxBufferSide = 16384;

CanvasShape& Current() {
  static CanvasShape shape;
  return shape;
}

}  // namespace

CanvasShape FitDrawingBuffer(double cssWidth, double cssHeight, double devicePixelRatio) {
  CanvasShape shape;
  // A NaN or infinite size becomes 1, so neither the area nor the casts to int below ever see one.
  shape.cssWidth = std::isfinite(cssWidth) ? std::max(cssWidth, 1.0) : 1.0;
  shape.cssHeight = std::isfinite(cssHeight) ? std::max(cssHeight, 1.0) : 1.0;
  double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1.0;
  ratio = std::min(ratio, kMaxPixelRatio);
  const double area = shape.cssWidth * shape.cssHeight;
  // A 1000 x 1000 canvas at ratio 2 would need 4,000,000 pixels: the ratio drops to about 1.2247,
  // giving 1224 x 1224.
  if (area * ratio * ratio > kMaxBufferPixels) ratio = std::sqrt(kMaxBufferPixels / area);
  // Rounded down on both sides: the product stays within the budget.
  shape.pixelWidth = int(std::clamp(std::floor(shape.cssWidth * ratio), 1.0, kMaxBufferSide));
  shape.pixelHeight = int(std::clamp(std::floor(shape.cssHeight * ratio), 1.0, kMaxBufferSide));
  return shape;
}

const CanvasShape& CurrentCanvasShape() { return Current(); }

void SetCurrentCanvasShape(const CanvasShape& shape) { Current() = shape; }

}  // namespace plat::web
