#pragma once
#include <SDL.h>

#include <optional>

#include "engine/ui_focus.h"

namespace plat {

// The window's keys as the engine names them (the number row and the keypad
// both give 1 and 2; F1 to F12 the developer shortcuts). Nothing for a key
// the application does not use.
std::optional<eng::Key> EngineKey(SDL_Keycode key);
// The key that gives an engine key (its main one).
SDL_Keycode SdlKey(eng::Key key);
// Shift+Tab as the engine names it: the chord of a key going down.
eng::KeyChord ChordOf(const SDL_Keysym& key);

}  // namespace plat
