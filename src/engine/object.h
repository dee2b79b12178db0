/*
 * Declares the scene object, the node that owns its children and components and through which code
 * looks both up. Components are added through AddComponent, which hands ownership to the object
 * and returns a plain pointer. Lookups go by dynamic type and pass over destroyed components,
 * while access by index gives the raw lists. The Engine is a friend and shares the private state.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/transform.h"

namespace eng {

class Component;
class Engine;
// Declared ahead for AddComponent; its definition must be visible wherever that template is used.
template <class T>
constexpr uint8_t FrameHooksOf();

// A scene object: a name, a tag, an active flag, a place in the hierarchy, a
// transform, and the components it owns.
class Object : public Lived {
 public:
  Object(Engine& engine, std::string name);
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  std::string tag;

  bool activeSelf() const { return activeSelf_; }
  // Cached, so reading it does not climb the parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool IsPendingDestroy() const { return pendingDestroy_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  void SetParent(Object* newParent);
  // Moves it before its siblings (on a canvas: drawn first, under the rest).
  void SetAsFirstSibling();
  // Counts children that are pending destruction too; Child does no range check.
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t i) const { return children_[i].get(); }
  // A descendant by "a/b/c" (inactive ones included).
  Object* Find(std::string_view path) const;
  std::string Path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    // Attach is not a template, so the work that needs the full Component and Engine types stays
    // out of this header.
    Attach(std::move(c), FrameHooksOf<T>());
    return raw;
  }
  // T may be a base class, since the match is by dynamic_cast; the component added first wins.
  // Null when there is none.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentGone(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentGone(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, starting with this object. Each object tests its own active flag, so inactive
  // ones are passed over unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Starts with this object itself and ignores active flags.
  template <class T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Includes components already destroyed but still in the list, so callers going by index must
  // test for that themselves.
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t i) const { return components_[i].get(); }

  Engine& engine() const { return engine_; }

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> c, uint8_t frameHooks);
  static bool IsComponentGone(const Component* c);
  void RefreshActiveInHierarchy(bool parentActive);

  Engine& engine_;
  std::string name_;
  bool activeSelf_ = true;
  // Holds activeSelf_ && the parent's value; RefreshActiveInHierarchy keeps it so.
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool survivesLoad_ = false;
  // Not owning: the parent owns this object through its children_. Null for a root.
  Object* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
