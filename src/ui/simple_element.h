#pragma once
#include "ui/double_object.h"
#include "ui/element_interfaces.h"
#include "ui/element_types.h"

namespace aed {

// A control held by a page as one value: the pair of member objects (phone and
// viewer canvas), one callback bound to the controls on both, shown and hidden
// as one. A member that is empty is skipped by every operation.
class SimpleElement : public DoubleObject,
                      public IElement_float,
                      public IElement_Label,
                      public IElement_Int,
                      public IElement_Toggle {
 public:
  using DoubleObject::DoubleObject;

  // Each binds the callback to the control of the viewer member, then of the
  // phone member; a member without the control is logged and skipped.
  virtual void Init(Action callback);
  void Init(ActionFloat callback) override;
  void Init(ActionInt callback) override;
  void Init(ActionLabel callback, float value) override;
  void Init(ActionBool callback, bool startValue) override;

  // Shows the member of the current device mode; the other is not touched.
  void Activate();
  // Hides both members.
  void Deactivate();
  // Shows the member of the current device mode and hides the other.
  void SwitchMode();

 protected:
  // The side flags that an element type means; an unknown type is logged and
  // changes nothing.
  void SetSidesByType(elementType type);

 private:
  template <class Control, class Bind>
  void BindBoth(const Bind& bind) const;
};

}  // namespace aed
