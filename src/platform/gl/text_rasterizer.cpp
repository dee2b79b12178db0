/*
 * Widens the laid-out block's box sideways over its pieces; top and bottom stay as the layout's.
 */
#include "platform/gl/text_rasterizer.h"

#include <algorithm>

namespace plat {

eng::UiRect TextBounds(const eng::TextLayout& layout) {
  eng::UiRect b{0, 0, layout.width, layout.height};
  for (const eng::TextPiece& p : layout.pieces) {
    b.xMin = std::min(b.xMin, p.x);
    b.xMax = std::max(b.xMax, p.x + p.width);
  }
  return b;
}

}  // namespace plat
