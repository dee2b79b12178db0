#pragma once
#include <chrono>
#include <future>
#include <utility>

namespace eng {

// Whether RunAside may start threads (it may unless told otherwise). A
// program whose process has one thread only turns it off before any work is
// set aside: there, asking for a thread would wait for ever.
void AllowWorkAsideThreads(bool allowed);
bool WorkAsideThreadsAllowed();

// Work too long for a frame, on a thread of its own, awaited by a routine:
//   std::future<T> job = RunAside([copies] { return ...; });
//   co_await Until([&job] { return IsReady(job); });
//   T result = job.get();
// The work must own what it touches. A routine stopped meanwhile waits for
// the work when its frame goes. Where no thread can be started, or threads
// are not allowed, the work runs inside get(), on the caller's thread.
template <typename Work>
auto RunAside(Work&& work) {
  const std::launch policy =
      WorkAsideThreadsAllowed() ? std::launch::async | std::launch::deferred : std::launch::deferred;
  return std::async(policy, std::forward<Work>(work));
}

template <typename T>
bool IsReady(const std::future<T>& job) {
  return job.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace eng
