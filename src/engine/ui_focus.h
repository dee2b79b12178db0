#pragma once
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/ui_input.h"
#include "engine/ui_layout.h"

namespace eng {

// The root of what takes the keyboard alone while it is shown (a pop-up over
// a page): only the controls under the topmost shown trap take the focus.
class FocusTrap : public Component {};

// The keyboard focus on the screen canvases.
//
// Focusable: a UiButton, UiToggle or key-taking PointerClickHandler that takes taps (active, enabled and
// interactable in every group above), on an active screen canvas, in no group
// that turns raycasts off or fades it out (alpha 0), not scrolled wholly out of its scroll view, and,
// while a FocusTrap is shown, under the topmost one. The focus moves in
// reading order: rows from the top (by the control's centre), each from the
// left; controls at one place in drawing order. The focus is a weak hold: a
// control that stops being focusable (hidden, disabled, its page switched, a
// pop-up shown over it) loses it, and the next Tab starts from the first one.
// Nothing here allocates.
class UiFocus {
 public:
  // The focused control while it is still focusable; else the focus goes.
  static Object* Focused(const Engine& engine);
  // The focused control as the last frame left it, without a walk: for
  // drawing after the frame's own check.
  static Object* Held();
  // Tab and Shift-Tab: the next (previous) control, wrapping round; the first
  // (last) one when nothing is focused, or, under a shown trap, its escape
  // button (a pop-up's "no"). Returns what is focused now.
  static Object* Next(const Engine& engine);
  static Object* Previous(const Engine& engine);
  // Enter and Space: the focused control is pressed as a tap presses it.
  static bool PressFocused(const Engine& engine);
  // Escape: the focusable button marked escapePresses (the last drawn, if
  // several) is pressed as a tap presses it.
  static bool PressEscapeButton(const Engine& engine);
  // Focuses `object` if it is focusable; false (and no focus) otherwise.
  static bool Focus(const Engine& engine, Object* object);
  static void Clear();
};

// The drawn focus ring: around the control's rect, outside it by kGap
// units, a dark band, a bright one and a dark one again, so that it stands
// out on light and dark backgrounds alike. Canvas units, scaled with the canvas.
struct FocusRing {
  static constexpr float kGap = 5;
  static constexpr float kDarkBand = 4;
  static constexpr float kBrightBand = 10;
  static constexpr Color kDark{0.04f, 0.05f, 0.12f, 1};
  static constexpr Color kBright{1.0f, 0.76f, 0.05f, 1};
  static constexpr float Width() { return kDarkBand * 2 + kBrightBand; }
  // The outer edge of the ring around a control's rect.
  static UiRect Outer(const UiRect& control);
};

// A key as a script or a command line names it ("Tab", "Shift+Tab", "Enter",
// "Space", "1", "2", "Escape", "Left", "Right", "Up", "Down", "PageUp", "PageDown").
struct KeyChord {
  Key key = Key::Count;
  bool shift = false;
};
std::optional<KeyChord> ParseKeyName(std::string_view name);
// The name ParseKeyName takes for the chord ("?" for one it has no name for).
std::string_view KeyNameOf(KeyChord chord);
// The names ParseKeyName takes, for messages.
inline constexpr std::string_view kKeyNames =
    "Tab, Shift+Tab, Enter, Space, 1, 2, Escape, Left, Right, Up, Down, PageUp, PageDown";

// A key going down in the window or in a script: the frame's input sees it
// (Input::GetKeyDown, held until Input::ReleaseKey), and the focus keys act
// at once, as a tap does: Tab and Shift+Tab move the focus, Enter and Space
// press the focused control, Escape presses the escape button, Up and Down
// (PageUp and PageDown) scroll the shown scroll view (a text page) by most of
// its height.
void PressKey(const Engine& engine, KeyChord chord);

}  // namespace eng
