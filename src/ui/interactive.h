#pragma once

namespace eng {
class Object;
}

namespace aed {

// What the flow manager drives on every page, bar component and element.
class IInteractive {
 public:
  virtual ~IInteractive() = default;
  virtual void Init() = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void SwitchMode() = 0;
  virtual eng::Object* GetObject() = 0;
};

}  // namespace aed
