/*
 * Captures a frame in two forms: the back buffer's pixels as a PNG, and a text list of the images
 * on the screen canvases. The pixel path reads from GL into a vector, turns the rows over into an
 * SDL surface and saves that. The text path walks the screen-mode canvases with a visitor that
 * writes to one shared stream. SaveScreenshot needs the GL context current and the frame not yet
 * swapped, because a swap leaves the back buffer undefined.
 */
#include "platform/sdl/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/log.h"
#include "engine/ui_layout.h"

namespace plat {

bool SaveScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  // GL's rows start at the bottom.
  for (int y = 0; y < height; ++y) {
    // The surface's pitch may be wider than width * 4, so rows are copied one at a time. For
    // height 3, row 0 takes GL's row 2.
    unsigned char* row = static_cast<unsigned char*>(s->pixels) + size_t(y) * size_t(s->pitch);
    std::memcpy(row, &pixels[size_t(height - 1 - y) * size_t(width) * 4], size_t(width) * 4);
    for (int x = 0; x < width; ++x) row[x * 4 + 3] = 255;  // the window is opaque
  }
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) eng::Log::Error("screenshot " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

namespace {

class LayoutWriter : public eng::UiVisitor {
 public:
  LayoutWriter(std::ostream& out, const eng::ScreenFit& fit, eng::ScreenSize screen)
      : out_(out), fit_(fit), screen_(screen) {}

  bool Enter(const eng::UiNode& node) override {
    const auto* image = node.object->GetComponent<eng::UiImage>();
    if (!image || !image->enabled()) return true;
    eng::UiRect r = node.frame.rect;
    // The rect is cut to the clip area before the empty test, so an image clipped away entirely
    // gets no line.
    if (node.clipped) r = eng::UiRect::Intersect(r, node.clip);
    if (r.Empty()) return true;
    eng::UiRect px = eng::CanvasRectToPixels(fit_, screen_, r);
    // Clamping comes before scaling, so an overbright colour still ends at 255; 0.5 gives 127.5,
    // which rounds to 128.
    auto b = [](float v) { return long(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); };
    out_ << node.object->Path() << '\t' << px.xMin << ' ' << px.yMin << ' ' << px.xMax << ' ' << px.yMax << '\t'
         << b(image->color.r) << ' ' << b(image->color.g) << ' ' << b(image->color.b) << ' '
         << b(image->color.a * node.alpha) << '\t' << (image->texture.empty() ? "-" : image->texture) << '\n';
    return true;
  }

 private:
  std::ostream& out_;
  eng::ScreenFit fit_;
  eng::ScreenSize screen_;
};

}  // namespace

bool WriteScreenLayout(const eng::Engine& engine, const std::string& path) {
  std::ofstream out(path);
  if (!out) return false;
  eng::ScreenSize screen = eng::ScreenSizeOf(engine);
  eng::ForEachCanvas(engine, [&](eng::Object& o, eng::Canvas& c) {
    if (c.mode != eng::Canvas::Mode::Screen) return;
    LayoutWriter w(out, eng::FitScreenCanvas(c, screen), screen);
    eng::WalkCanvas(o, screen, eng::ActiveTextMeasurer(), w);
  });
  return bool(out);
}

}  // namespace plat
