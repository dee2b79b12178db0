/*
 * Translates key codes between SDL and the engine in both directions. Function keys are mapped by
 * arithmetic, the rest through one table searched from the top.
 */
#include "platform/sdl/key_map.h"

#include <array>

namespace plat {

namespace {

struct Mapped {
  SDL_Keycode sdl;
  eng::Key key;
};

// The first entry of a key is the one SdlKey gives.
constexpr std::array<Mapped, 15> kKeys{{
    {SDLK_TAB, eng::Key::Tab},
    {SDLK_RETURN, eng::Key::Enter},
    {SDLK_KP_ENTER, eng::Key::Enter},
    {SDLK_SPACE, eng::Key::Space},
    {SDLK_ESCAPE, eng::Key::Escape},
    {SDLK_1, eng::Key::Alpha1},
    {SDLK_KP_1, eng::Key::Alpha1},
    {SDLK_2, eng::Key::Alpha2},
    {SDLK_KP_2, eng::Key::Alpha2},
    {SDLK_LEFT, eng::Key::LeftArrow},
    {SDLK_RIGHT, eng::Key::RightArrow},
    {SDLK_UP, eng::Key::UpArrow},
    {SDLK_DOWN, eng::Key::DownArrow},
    {SDLK_PAGEUP, eng::Key::PageUp},
    {SDLK_PAGEDOWN, eng::Key::PageDown},
}};

}  // namespace

std::optional<eng::Key> EngineKey(SDL_Keycode key) {
  // Relies on F1 to F12 being consecutive in both enumerations: SDLK_F3 is 2 past SDLK_F1, giving
  // the engine's F1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12) return eng::Key(int(eng::Key::F1) + (key - SDLK_F1));
  for (const Mapped& m : kKeys)
    if (m.sdl == key) return m.key;
  return std::nullopt;
}

SDL_Keycode SdlKey(eng::Key key) {
  if (key >= eng::Key::F1 && key <= eng::Key::F12) return SDL_Keycode(SDLK_F1 + (int(key) - int(eng::Key::F1)));
  // Enter is listed twice, so this gives SDLK_RETURN and not the keypad's key.
  for (const Mapped& m : kKeys)
    if (m.key == key) return m.sdl;
  return SDLK_UNKNOWN;
}

eng::KeyChord ChordOf(const SDL_Keysym& key) {
  const std::optional<eng::Key> k = EngineKey(key.sym);
  // Key::Count stands for a key the engine doesn't know; either shift key sets the flag.
  return {k.value_or(eng::Key::Count), (key.mod & KMOD_SHIFT) != 0};
}

}  // namespace plat
