#pragma once
#include <string>

#include "ui/element_types.h"
#include "ui/ui_actions.h"

namespace aed {

// Between pages and the elements they hold, one interface per callback kind.
// An element is not driven by the flow manager, so none of them is an
// IInteractive.

class IElement {
 public:
  virtual ~IElement() = default;
  virtual element Name() = 0;
  virtual void Init(Action callback) = 0;
};

class IElement_float {
 public:
  virtual ~IElement_float() = default;
  virtual void Init(ActionFloat callback) = 0;
};

class IElement_Int {
 public:
  virtual ~IElement_Int() = default;
  virtual void Init(ActionInt callback) = 0;
};

class IElement_Toggle {
 public:
  virtual ~IElement_Toggle() = default;
  virtual void Init(ActionBool callback, bool startValue) = 0;
};

class IElement_Label {
 public:
  virtual ~IElement_Label() = default;
  virtual void Init(ActionLabel callback, float value) = 0;
};

// Between elements and the controls on their member objects (gaze controls on
// the viewer member, touch controls on the phone member): one interface per
// callback kind, so a control offers only the kinds it runs and an element
// looks up the one its overload binds.

class IUIElement_Action {
 public:
  virtual ~IUIElement_Action() = default;
  virtual void Initialize(Action callback) = 0;
};

class IUIElement_Float {
 public:
  virtual ~IUIElement_Float() = default;
  virtual void Initialize(ActionFloat callback) = 0;
};

class IUIElement_Int {
 public:
  virtual ~IUIElement_Int() = default;
  virtual void Initialize(ActionInt callback) = 0;
};

class IUIElement_Label {
 public:
  virtual ~IUIElement_Label() = default;
  virtual void Initialize(ActionLabel callback, float value) = 0;
};

class IUIElement_Toggle {
 public:
  virtual ~IUIElement_Toggle() = default;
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
