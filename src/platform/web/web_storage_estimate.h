#pragma once

namespace plat::web {

// The browser's storage estimate (navigator.storage.estimate: quota minus
// usage), which arrives asynchronously. The quota is what the browser might
// allow, not what the disk holds: an upper bound.
struct StorageEstimate {
  enum class State {
    Pending,      // asked, no answer yet
    Known,        // megabytes holds the last answer
    Unavailable,  // the browser has no estimate (or refused one)
  };
  State state = State::Pending;
  long long megabytes = 0;
};

// The last answer; asks again when the last question is older than a while
// (the first call asks at once). Cheap enough to call every frame.
StorageEstimate CurrentStorageEstimate();

// Asks now, whatever the age of the last answer (after a large write).
void RefreshStorageEstimate();

}  // namespace plat::web
