/*
 * Holds one process-wide atomic flag, so threads may read and set it concurrently.
 */
#include "engine/work_aside.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<bool> threadsAllowed{true};
}  // namespace

void AllowWorkAsideThreads(bool allowed) { threadsAllowed = allowed; }

bool WorkAsideThreadsAllowed() { return threadsAllowed; }

}  // namespace eng
