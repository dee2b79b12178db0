#pragma once
#include <string>

#include "ui/element_types.h"
#include "ui/interactive.h"
#include "ui/ui_actions.h"

namespace aed {

// Between pages and the elements they hold. IInteractive is a virtual base so
// that one element can implement several of these.

class IElement : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual element Name() = 0;
  virtual void Init(Action callback) = 0;
};

class IElement_float : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual void Init(ActionFloat callback) = 0;
};

class IElement_Int : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual void Init(ActionInt callback) = 0;
};

class IElement_Bool : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual void Init(ActionBool callback) = 0;
};

class IElement_Toggle : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual void Init(ActionBool callback, bool startValue) = 0;
};

class IElement_Label : public virtual IInteractive {
 public:
  using IInteractive::Init;
  virtual void Init(ActionLabel callback, float value) = 0;
};

// Between elements and the controls on their member objects (gaze controls on
// the viewer member, touch controls on the phone member).

class IUIElement {
 public:
  virtual ~IUIElement() = default;
  virtual void Initialize(Action callback) = 0;
  virtual void Initialize(ActionFloat callback) = 0;
  virtual void Initialize(ActionBool callback) = 0;
  virtual void Initialize(ActionInt callback) = 0;
};

class IUIElement_Label : public virtual IUIElement {
 public:
  using IUIElement::Initialize;
  virtual void Initialize(ActionLabel callback, float value) = 0;
};

class IUIElement_Toggle : public virtual IUIElement {
 public:
  using IUIElement::Initialize;
  virtual void Initialize(ActionBool callback, bool startValue) = 0;
};

// An icon set that shows one of its icons and can set the text beside one.
class IUpdatable {
 public:
  virtual ~IUpdatable() = default;
  virtual void ActivateOneIcon(int index) = 0;
  virtual void UpdateText(int index, const std::string& value) = 0;
};

}  // namespace aed
