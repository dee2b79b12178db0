#pragma once
#include <cstdint>
#include <vector>

#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {

class Component;

// Holds the running routines and resumes each in the frame phase it waits for.
class RoutineScheduler {
 public:
  RoutineScheduler() { entries_.reserve(256); }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;
  // Seconds from `time` until a routine is due: 0 when one waits on anything
  // but Seconds, infinity when none runs.
  double SecondsUntilDue(double time) const;

  void ResumeFrame(uint64_t frame, double time);
  void ResumeFixed(uint64_t frame);
  void ResumeEndOfFrame(uint64_t frame);
  void Clear();

 private:
  struct Entry {
    Routine::Handle root;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    uint64_t id = 0;
    bool stopped = false;
    // On the stack: a stop only marks it, it is destroyed once it yields.
    bool resuming = false;
  };
  template <class Ready>
  void ResumePhase(Ready ready);
  void ResumeEntry(size_t index);
  void Compact();
  static Routine::Handle Leaf(Routine::Handle root);

  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};

}  // namespace eng
