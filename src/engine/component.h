#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {

// The per-frame hooks the engine calls on every live component that overrides them.
enum FrameHook : uint8_t {
  kFixedUpdateHook = 1 << 0,
  kUpdateHook = 1 << 1,
  kLateUpdateHook = 1 << 2,
  kOnGuiHook = 1 << 3,
};

// A behaviour on an object. Hooks follow the usual engine order: Awake when the
// object is first active, OnEnable/OnDisable with activation, Start before the
// first Update, OnDestroy when the object (or the component) is destroyed.
class Component : public Lived {
 public:
  Component() = default;
  ~Component() override;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Object& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  const std::string& name() const { return object_->name(); }
  Engine& engine() const { return object_->engine(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }
  bool IsPendingDestroy() const { return pendingDestroy_ || object_->IsPendingDestroy(); }

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }

  // Routines belong to this component: they end with its object, or when the
  // object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Calls fn after `seconds` of engine time unless this component is gone by then.
  void Invoke(double seconds, std::function<void()> fn);
  void CancelInvokes();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool pendingDestroy_ = false;
  bool destroyed_ = false;
  uint8_t frameHooks_ = 0;
};

// Which frame hooks T overrides, seen from its type: a hook T inherits unchanged
// names Component's own member, so the frame loop need never call it.
template <class T>
constexpr uint8_t FrameHooksOf() {
  using Hook = void (Component::*)();
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= kLateUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Hook>) hooks |= kOnGuiHook;
  return hooks;
}

}  // namespace eng
