#pragma once
#include <memory>

namespace eng {

// Base of everything a weak handle can point at: objects, components and the
// plain values owned by them. The token flips when the owner is destroyed.
class Lived {
 public:
  Lived() : alive_(std::make_shared<bool>(true)) {}
  Lived(const Lived&) : alive_(std::make_shared<bool>(true)) {}
  // Keeps its own token: assigning, to itself too, changes nothing.
  Lived& operator=(const Lived&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)
  virtual ~Lived() { *alive_ = false; }

  const std::shared_ptr<bool>& LifeToken() const { return alive_; }
  bool IsAlive() const { return *alive_; }

 protected:
  void EndLife() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

// A weak handle that reads as empty once what it points at has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  Ref(U* p) : ptr_(p), alive_(p ? p->LifeToken() : nullptr) {}
  // For values that live inside a longer-lived owner (a page's text element).
  Ref(T* p, std::shared_ptr<bool> token) : ptr_(p), alive_(p ? std::move(token) : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), alive_(other.alive_) {}

  T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
