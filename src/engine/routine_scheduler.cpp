/*
 * Keeps suspended coroutines between frames and resumes them from three passes: ordinary frames,
 * fixed steps and the end of a frame. Start adds an entry and runs it at once; later passes test
 * the wait of the innermost awaited child and resume that one, and control returns to its parent
 * when it ends. An entry holds the outermost handle, and an empty root marks it dead until Compact
 * erases it after a pass, so indices stay valid during the pass.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/component.h"
#include "engine/log.h"

namespace eng {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

// Returning normally lets the coroutine go on to its final suspend, so a parent awaiting a failed
// child resumes as if the child had ended.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
}

void Routine::DestroyChain(Handle root) noexcept {
  if (!root) return;
  if (Handle child = root.promise().child) DestroyChain(child);
  root.destroy();
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child) h = h.promise().child;
  return h;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  uint64_t id = nextId_++;
  h.promise().id = id;
  // Added before the first resume, so that a StopOwnedBy made by the routine itself finds it. A
  // routine that ends in this first run still gets a nonzero id, for which IsRunning gives false.
  entries_.push_back(Entry{h, Ref<Component>(owner), owner, id, false});
  ResumeEntry(entries_.size() - 1);
  return RoutineHandle{id};
}

void RoutineScheduler::ResumeEntry(size_t index) {
  Routine::Handle leaf = Leaf(entries_[index].root);
  leaf.promise().wait = WaitKind::None;
  // Routines nest: one resumed may start another that stops the first.
  entries_[index].resuming = true;
  // A child that ends here hands control straight to its parent, so one call can run several
  // levels; hence the root, not the leaf, is tested below.
  leaf.resume();
  // The vector may have grown while the routine ran; index stays valid.
  Entry& e = entries_[index];
  e.resuming = false;
  if (e.root && (e.root.done() || e.stopped)) {
    Routine::DestroyChain(e.root);
    e.root = {};
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e.id != handle.id || !e.root) continue;
    e.stopped = true;
    if (!e.resuming) {
      Routine::DestroyChain(e.root);
      e.root = {};
    }
    return;
  }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_) {
    if (e.ownerRaw != owner || !e.root) continue;
    e.stopped = true;
    if (!e.resuming) {
      Routine::DestroyChain(e.root);
      e.root = {};
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& e : entries_)
    if (e.id == handle.id) return e.root && !e.stopped;
  return false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (e.root && !e.stopped) ++n;
  return n;
}

double RoutineScheduler::SecondsUntilDue(double time) const {
  double due = std::numeric_limits<double>::infinity();
  for (const auto& e : entries_) {
    if (!e.root || e.stopped || !e.owner) continue;
    const Routine::promise_type& p = Leaf(e.root).promise();
    if (p.wait != WaitKind::Seconds) return 0;
    // At time 10, wake times 12.5 and 11 give 1; an overdue wait counts as 0.
    due = std::min(due, std::max(0.0, p.resumeAt - time));
  }
  return due;
}

template <class Ready>
void RoutineScheduler::ResumePhase(Ready ready) {
  // Routines started during this pass are not visited by it.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.root || e.stopped) continue;
    if (!e.owner) {  // its object was destroyed
      Routine::DestroyChain(e.root);
      e.root = {};
      continue;
    }
    // This may grow entries_, so e must not be used afterwards.
    if (ready(Leaf(e.root).promise())) ResumeEntry(i);
  }
  Compact();
}

void RoutineScheduler::ResumeFrame(uint64_t frame, double time) {
  ResumePhase([&](Routine::promise_type& p) {
    // Keeps a routine that has just waited again from resuming in a second pass with the same
    // frame number.
    if (frame < p.resumeFrame) return false;
    switch (p.wait) {
      case WaitKind::NextFrame: return true;
      // The tolerance absorbs rounding: a wait due at 2.0 ends at 1.9999995.
      case WaitKind::Seconds: return time + kTimeEpsilon >= p.resumeAt;
      case WaitKind::Until: return p.until && p.until();
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeFixed(uint64_t frame) {
  ResumePhase([&](Routine::promise_type& p) { return p.wait == WaitKind::FixedStep && frame >= p.resumeFrame; });
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
  ResumePhase([&](Routine::promise_type& p) { return p.wait == WaitKind::EndOfFrame && frame >= p.resumeFrame; });
}

void RoutineScheduler::Compact() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.root; }),
                 entries_.end());
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_)
    if (e.root) Routine::DestroyChain(e.root);
  entries_.clear();
}

}  // namespace eng
