#include "records/record_keeper.h"

#include <algorithm>

#include "engine/log.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {

void RecordKeeper::Keep(const std::string& dataDir, eng::Json statement) {
  if (waiting_.size() >= kMostWaiting) {
    waiting_.erase(waiting_.begin());
    eng::Log::Error("Training record not saved: the disk stayed full for " + std::to_string(kMostWaiting) +
                    " records, the oldest is given up");
  }
  waiting_.push_back(std::move(statement));
  const std::string outbox = OutboxPath(dataDir);
  const std::string history = HistoryPath(dataDir);
  const size_t before = waiting_.size();
  size_t queued = 0;
  // AppendRecord logs each failure; the first one stops the rest, to keep the order.
  while (queued < waiting_.size() && AppendRecord(outbox, waiting_[queued])) {
    // A history the disk cannot take now is mended from the outbox at the next start.
    AppendRecord(history, waiting_[queued]);
    ++queued;
  }
  waiting_.erase(waiting_.begin(), waiting_.begin() + long(queued));
  if (const size_t late = std::min(queued, before - 1); late > 0)
    eng::Log::Info("Training records saved after all: " + std::to_string(late) + " statement(s) that waited");
}

}  // namespace aed
