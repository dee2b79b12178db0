#pragma once
#include <string>
#include <vector>

#include "engine/json.h"

namespace aed {

// Keeps the statements of the data folder `dataDir`: each is queued in the
// outbox first and only then added to the history, so the history never
// holds a statement that will not be sent. One the outbox cannot take (a
// full disk) waits here and is queued, in order, before the next one; the
// ones still waiting when the keeper goes are lost, as the log has said.
class RecordKeeper {
 public:
  // Beyond this many waiting statements the oldest is given up.
  static constexpr size_t kMostWaiting = 256;

  void Keep(const std::string& dataDir, eng::Json statement);
  size_t Waiting() const { return waiting_.size(); }

 private:
  std::vector<eng::Json> waiting_;
};

}  // namespace aed
