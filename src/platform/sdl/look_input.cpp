/*
 * Turns mouse drags and held arrow keys into head angles. A drag changes the angles as its events
 * arrive, while key events only record which arrows are down; Update then applies those with the
 * frame's time step.
 */
#include "platform/sdl/look_input.h"

namespace plat {

bool LookInput::HandleEvent(const SDL_Event& e, bool leftTurns) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const bool turns = e.button.button == SDL_BUTTON_RIGHT || (leftTurns && e.button.button == SDL_BUTTON_LEFT);
      // A second turning button during a drag is taken but does not replace the first, so
      // releasing the first still ends the drag.
      if (!turns || dragging_) return turns;
      dragging_ = e.button.button;
      return true;
    }
    case SDL_MOUSEBUTTONUP:
      // Only the release of the drag's own press: a press the pointer took keeps its release.
      if (e.button.button != dragging_) return e.button.button == SDL_BUTTON_RIGHT;
      dragging_ = 0;
      return true;
    case SDL_MOUSEMOTION:
      if (!dragging_) return false;
      angles_ = TurnByPointer(angles_, float(e.motion.xrel), float(e.motion.yrel));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
    case SDL_WINDOWEVENT:
      // The release of a held key or button may never arrive without the focus, and the head would
      // keep turning. The event is still left to others.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Release();
      return false;
    default: return false;
  }
}

bool LookInput::Key(SDL_Keycode key, bool down) {
  switch (key) {
    case SDLK_LEFT: keys_.left = down; return true;
    case SDLK_RIGHT: keys_.right = down; return true;
    case SDLK_UP: keys_.up = down; return true;
    case SDLK_DOWN: keys_.down = down; return true;
    default: return false;
  }
}

void LookInput::Update(double dt) {
  if (keys_.Any()) angles_ = TurnByKeys(angles_, keys_, dt);
}

void LookInput::Release() {
  keys_ = {};
  dragging_ = 0;
}

}  // namespace plat
