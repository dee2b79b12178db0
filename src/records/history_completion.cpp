#include "records/history_completion.h"

#include <unordered_set>

#include "engine/log.h"
#include "records/record_files.h"
#include "records/record_lines.h"

namespace aed {
namespace {
const std::string& IdOf(const eng::Json& statement) {
  static const std::string kNone;
  const eng::Json* id = statement.Find("id");
  return id ? id->AsString() : kNone;
}
}  // namespace

int CompleteHistory(const std::string& dataDir) {
  if (dataDir.empty()) return 0;
  const std::vector<eng::Json> outbox = ReadRecords(OutboxPath(dataDir));
  if (outbox.empty()) return 0;
  std::unordered_set<std::string> kept;
  for (const eng::Json& statement : ReadRecords(HistoryPath(dataDir))) kept.insert(IdOf(statement));
  int added = 0;
  for (const eng::Json& statement : outbox) {
    const std::string& id = IdOf(statement);
    if (id.empty() || !kept.insert(id).second) continue;
    if (AppendRecord(HistoryPath(dataDir), statement)) ++added;
  }
  if (added > 0)
    eng::Log::Info("Training records: " + std::to_string(added) +
                   " statement(s) of an interrupted run added to the history");
  return added;
}

}  // namespace aed
