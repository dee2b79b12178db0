#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/rich_text.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_viewer.h"

namespace plat::web {

// What draws the engine's frames into the page's WebGL 2 context.
class FrameDrawer {
 public:
  virtual ~FrameDrawer() = default;
  // With the context current; false when it cannot draw (the reason logged).
  // Called again after a lost context comes back.
  virtual bool Start(const std::string& assetsFolder) = 0;
  // pixelRatio: buffer pixels per CSS pixel.
  virtual void Draw(const eng::Engine& engine, int pixelWidth, int pixelHeight, float pixelRatio) = 0;
  // The measurer of the fonts it draws with; null: the engine's own.
  virtual const eng::TextMeasurer* Measurer() const = 0;
  // Its GL objects go (the context is current, or lost).
  virtual void Stop() = 0;
};

struct WebWindowOptions {
  std::string canvas = kCanvasSelector;
  std::unique_ptr<FrameDrawer> drawer;  // null: every frame is the page's background colour
  // The stereo viewer, when the run has one: it sees the input first, is
  // updated around each frame and keeps frames coming while it shows. Not owned.
  WebViewer* viewer = nullptr;
  // Called once after the first frame (the first scene is built by then).
  std::function<void(eng::Engine&)> afterFirstFrame;
};

// Opens the WebGL 2 context on the page's canvas, takes the page's input and
// starts the engine's frames on the browser's animation frames, then
// returns: the browser's event loop runs them from here on, for as long as
// the page is open. Frames run while the engine has work
// (Engine::SecondsUntilWork) or input comes, as in the desktop window;
// otherwise the page sleeps until the next timed work is due (at most a
// second). The canvas's drawing buffer follows its CSS size (FitDrawingBuffer)
// as the window is resized or turned; CurrentCanvasShape() says how it is. False, logged and shown on the page,
// when there is no WebGL 2 context or the drawer cannot start.
bool StartWebWindow(eng::Engine& engine, WebWindowOptions options);

}  // namespace plat::web
