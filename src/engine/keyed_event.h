#pragma once
#include <functional>
#include <vector>

namespace eng {

// An event whose listeners are added under a key (usually the subscriber's
// address) so that one subscriber can take its own listener off again.
// Listeners run in the order they were added; one added while the event runs
// is first called the next time; one removed while it runs is not called.
template <class... Args>
class KeyedEvent {
 public:
  using Listener = std::function<void(Args...)>;

  void Add(const void* key, Listener fn) { entries_.push_back({key, std::move(fn)}); }
  // Removes every listener added under key.
  void Remove(const void* key) {
    for (auto& e : entries_)
      if (e.key == key) e.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  bool Has(const void* key) const {
    for (auto& e : entries_)
      if (e.key == key && e.fn) return true;
    return false;
  }
  size_t ListenerCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e.fn ? 1 : 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].fn) continue;
      Listener fn = entries_[i].fn;  // the listener may remove itself
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    const void* key;
    Listener fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace eng
