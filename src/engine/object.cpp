/*
 * Keeps the tree of objects: each object owns its children and components, and one without a
 * parent is owned by the engine's root list. Moving an object therefore moves its owning pointer
 * between lists. Whether an object is active in the tree is cached and passed down whenever its
 * own flag or its parent changes.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"

namespace eng {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  EndLife();
  // Children first, so that no child outlives its parent's token.
  children_.clear();
  components_.clear();
}

void Object::Attach(std::unique_ptr<Component> c, uint8_t frameHooks) {
  Component* raw = c.get();
  // The owner and hooks are set before registration, so the engine receives a component that
  // already has both.
  raw->object_ = this;
  raw->frameHooks_ = frameHooks;
  components_.push_back(std::move(c));
  engine_.RegisterComponent(raw);
}

bool Object::IsComponentGone(const Component* c) { return c->destroyed_; }

void Object::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // No change here means none below, so the walk stops. Activating a child of an inactive parent
  // changes only its own flag.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  engine_.OnActiveChanged(this, now);
  // Indexing and rereading the size keep the loop valid if the list grows during these calls.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(activeInHierarchy_);
}

void Object::SetParent(Object* newParent) {
  if (newParent == parent_ || newParent == this) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // This list holds the owning pointer; it must be taken out before erasing, or the object would
  // be destroyed.
  std::vector<std::unique_ptr<Object>>& from = parent_ ? parent_->children_ : engine_.roots_;
  std::unique_ptr<Object> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  if (!self) return;
  parent_ = newParent;
  (newParent ? newParent->children_ : engine_.roots_).push_back(std::move(self));
  RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::SetAsFirstSibling() {
  std::vector<std::unique_ptr<Object>>& siblings = parent_ ? parent_->children_ : engine_.roots_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it)
    if (it->get() == this) {
      // Rotating keeps the others in order: a, b, c with c moved becomes c, a, b.
      std::rotate(siblings.begin(), it, it + 1);
      return;
    }
}

// Each step takes the first child of that name not awaiting destruction, without trying a later
// namesake if the rest of the path fails. An empty path gives the object itself.
Object* Object::Find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name_ == part && !ch->pendingDestroy_) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

std::string Object::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

}  // namespace eng
