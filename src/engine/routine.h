#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace eng {

class RoutineScheduler;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, FixedStep, Until, Child };

// A cooperative routine: a C++20 coroutine that the engine resumes on the main
// thread when what it waits for has come.
class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;                               // Seconds: engine time to resume at
    uint64_t resumeFrame = 0;                          // first frame the wait may end in
    std::function<bool()> until;                       // Until: resumes once it holds
    std::coroutine_handle<promise_type> continuation;  // parent awaiting this one
    std::coroutine_handle<promise_type> child;         // child this one awaits
    uint64_t id = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto parent = h.promise().continuation;
        if (parent) {
          parent.promise().child = {};
          parent.promise().wait = WaitKind::None;
          return parent;
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();  // never started
  }

  Handle Release() { return std::exchange(h_, {}); }

  // `co_await Other()` runs the other routine to its end before going on.
  // Trivially destructible like every awaiter here (GCC 12 may destroy co_await
  // temporaries twice): the finished child is freed in await_resume, and a
  // stopped parent's scheduler frees the chain of children it was waiting on.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      child.promise().continuation = parent;
      parent.promise().child = child;
      parent.promise().wait = WaitKind::Child;
      return child;
    }
    void await_resume() noexcept {
      if (child) child.destroy();
      child = {};
    }
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  // Frees a routine and the children it is waiting on, innermost first.
  static void DestroyChain(Handle root) noexcept;

 private:
  Handle h_;
};

// Identifies a started routine; stopping an ended one is harmless.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
uint64_t CurrentFrame();
double CurrentTime();
bool InEndOfFramePhase();
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::NextFrame;
    h.promise().resumeFrame = detail::CurrentFrame() + 1;
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::EndOfFrame;
    // Asked for during the end-of-frame phase itself, it means the next frame's end.
    h.promise().resumeFrame = detail::CurrentFrame() + (detail::InEndOfFramePhase() ? 1 : 0);
  }
  void await_resume() const noexcept {}
};

struct Seconds {
  double seconds;
  explicit Seconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().resumeAt = detail::CurrentTime() + seconds;
    h.promise().resumeFrame = detail::CurrentFrame() + 1;
  }
  void await_resume() const noexcept {}
};

struct FixedStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::FixedStep;
    h.promise().resumeFrame = detail::CurrentFrame() + 1;
  }
  void await_resume() const noexcept {}
};

// What `Until` accepts: a predicate that owns nothing. GCC 12 destroys the
// temporaries of a co_await expression twice, so a lambda that captures a
// shared pointer (or any owning value) by value would be freed twice there.
// Capture by reference instead: the routine's locals outlive the wait.
template <class F>
concept AwaitablePredicate = std::is_trivially_destructible_v<F> && std::is_invocable_r_v<bool, F&>;

// Resumes once the predicate holds.
template <AwaitablePredicate F>
struct Until {
  explicit Until(F p) : predicate(p) {}
  bool await_ready() { return predicate(); }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = WaitKind::Until;
    h.promise().until = predicate;  // the copy lives in the routine's frame
    h.promise().resumeFrame = detail::CurrentFrame() + 1;
  }
  void await_resume() const noexcept {}
  F predicate;
};

}  // namespace eng
