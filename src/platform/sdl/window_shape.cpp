/*
 * Sizes a window to the display's usable area, and turns a portrait window landscape and back.
 * Turn saves the old rectangle and sets a flag; Restore acts only on that flag.
 */
#include "platform/sdl/window_shape.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace plat {

namespace {

bool Reshapeable(SDL_Window* window) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  return (flags & SDL_WINDOW_RESIZABLE) && !(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED));
}

std::string SizeText(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

}  // namespace

SDL_Point FitToDisplay(float shapeWidth, float shapeHeight, SDL_Rect usable) {
  // The tighter side decides: 1280x720 in a usable 1280x720 gives min(0.9, 0.85), so 1088x612. The
  // minimums below apply per side and can change the shape.
  const float scale = std::min(float(usable.w) * 0.9f / shapeWidth, float(usable.h) * 0.85f / shapeHeight);
  return {std::max(320, int(shapeWidth * scale)), std::max(240, int(shapeHeight * scale))};
}

void ViewerWindowShape::Turn(SDL_Window* window) {
  if (turned_ || !window || !Reshapeable(window)) return;
  SDL_Rect was{0, 0, 0, 0};
  SDL_GetWindowPosition(window, &was.x, &was.y);
  SDL_GetWindowSize(window, &was.w, &was.h);
  if (was.w >= was.h) return;
  SDL_Rect usable{0, 0, 1280, 720};
  // A failed index lookup is negative and falls back to display 0.
  SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable);
  const SDL_Point size = FitToDisplay(float(was.h), float(was.w), usable);
  // About the same centre, kept on the display.
  const int x = std::clamp(was.x + (was.w - size.x) / 2, usable.x, std::max(usable.x, usable.x + usable.w - size.x));
  // The inner max keeps clamp's bounds in order when the window is taller than the usable area; it
  // then sits at the top.
  const int y = std::clamp(was.y + (was.h - size.y) / 2, usable.y, std::max(usable.y, usable.y + usable.h - size.y));
  SDL_SetWindowSize(window, size.x, size.y);
  SDL_SetWindowPosition(window, x, y);
  before_ = was;
  turned_ = true;
  eng::Log::Info("window: landscape for the viewer, " + SizeText(size.x, size.y));
}

void ViewerWindowShape::Restore(SDL_Window* window) {
  if (!turned_) return;
  // Cleared before the checks, so a window now gone or maximised is not restored by a later call.
  turned_ = false;
  if (!window || !Reshapeable(window)) return;
  SDL_SetWindowSize(window, before_.w, before_.h);
  SDL_SetWindowPosition(window, before_.x, before_.y);
  eng::Log::Info("window: back to " + SizeText(before_.w, before_.h) + " after the viewer");
}

}  // namespace plat
