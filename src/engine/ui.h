#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace eng {

// The root of a canvas: a screen overlay (the phone canvas) or a panel placed
// in the 3D scene (the viewer canvas).
class Canvas : public Component {
 public:
  enum class Mode { Screen, World };
  Mode mode = Mode::Screen;
  // Layout size in canvas units; the screen canvas scales it to the window.
  Vec2 referenceSize{1080, 1920};
  // World canvas: metres per canvas unit.
  float worldScale = 0.0025f;
};

// Alpha and interactable state for an object and everything under it; nested
// groups multiply their alpha and all must be interactable.
class UiGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static float EffectiveAlpha(const Object& object);
  static bool EffectiveInteractable(const Object& object);
};

class UiImage : public Component {
 public:
  enum class Fill { None, Horizontal, Vertical, Radial360 };
  Color color{1, 1, 1, 1};
  std::string texture;  // asset name; empty draws a plain rect
  Fill fill = Fill::None;
  float fillAmount = 1;
  bool raycastTarget = true;
};

class UiButton : public Component {
 public:
  bool interactable = true;
  // Escape presses it while it takes taps (a page's way back).
  bool escapePresses = false;
  Event<> onClick;
  // Active, enabled and interactable here and in every group above.
  bool IsInteractable() const;
  // A tap: runs the listeners when interactable; false otherwise.
  bool Press();
};

class UiToggle : public Component {
 public:
  bool interactable = true;
  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value) { isOn_ = value; }
  bool IsInteractable() const;
  bool Press();

 private:
  bool isOn_ = false;
};

// Text with colour, underline and link tags.
class RichTextLabel : public Component {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  Color color{0.1f, 0.1f, 0.1f, 1};
  float fontSize = 40;
  Align align = Align::Center;
  bool wrap = true;
  bool raycastTarget = false;
};

// Fades and colour changes of UI parts; they die with their target.
TweenPtr FadeGroup(UiGroup* group, float to, double duration);
TweenPtr FadeImage(UiImage* image, float to, double duration);
TweenPtr ColorImage(UiImage* image, Color to, double duration);

}  // namespace eng
