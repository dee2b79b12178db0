#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {

// Names one listener of an event, so that its subscriber can remove it alone.
using ListenerId = uint64_t;

// Listeners called in the order they were added. A listener added while the
// event runs is first called the next time.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  ListenerId AddListener(Listener fn) {
    listeners_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  // Removing an id that is not (or no longer) listening does nothing.
  void RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) {
    const size_t n = listeners_.size();
    for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
      Listener fn = listeners_[i].fn;  // a listener may clear the list
      fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId lastId_ = 0;
};

}  // namespace eng
