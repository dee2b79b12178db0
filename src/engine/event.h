#pragma once
#include <functional>
#include <vector>

namespace eng {

// Listeners called in the order they were added. A listener added while the
// event runs is first called the next time.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) {
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      Listener fn = listeners_[i];  // a listener may clear the list
      fn(args...);
    }
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace eng
