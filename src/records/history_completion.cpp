/*
 * Compares the two record files by statement id and appends to the history, in outbox order, the
 * statements it does not hold. The outbox is only read.
 */
#include "records/history_completion.h"

#include <fstream>
#include <unordered_set>

#include "engine/log.h"
#include "records/outbox_lines.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {
namespace {

// The ids of the history's statements, taken without parsing them: the
// history only grows, and this runs at every start.
std::unordered_set<std::string> HistoryIds(const std::string& path) {
  std::unordered_set<std::string> ids;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (std::string id = StatementIdOf(line); !id.empty()) ids.insert(std::move(id));
  return ids;
}

}  // namespace

int CompleteHistory(const std::string& dataDir) {
  if (dataDir.empty()) return 0;
  std::vector<OutboxLine> waiting;
  // Lines are collected first and appended after this returns, because the callback runs under the
  // records lock and AppendRecord takes that lock itself.
  ReadOutboxLines(OutboxPath(dataDir), [&](OutboxLine&& line) {
    if (!line.id.empty()) waiting.push_back(std::move(line));
    return true;
  });
  if (waiting.empty()) return 0;
  const std::string history = HistoryPath(dataDir);
  std::unordered_set<std::string> kept = HistoryIds(history);
  int added = 0;
  for (const OutboxLine& line : waiting) {
    // The insert also marks the id as kept, so an id that stands twice in the outbox is appended
    // once.
    if (!kept.insert(line.id).second) continue;
    const std::optional<eng::Json> statement = eng::ParseJson(line.text);
    if (statement && AppendRecord(history, *statement)) ++added;
  }
  if (added > 0)
    eng::Log::Info("Training records: " + std::to_string(added) +
                   " statement(s) of an interrupted run added to the history");
  return added;
}

}  // namespace aed
