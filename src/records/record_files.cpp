/*
 * Composes the paths of both record files, which share the "records" folder under the data folder;
 * nothing is created or checked here.
 */
#include "records/record_files.h"

#include "engine/files.h"

namespace aed {
namespace {
std::string InRecords(const std::string& dataDir, const char* name) {
  return eng::JoinPath(eng::JoinPath(dataDir, "records"), name);
}
}  // namespace

std::string OutboxPath(const std::string& dataDir) { return InRecords(dataDir, "outbox.jsonl"); }
std::string HistoryPath(const std::string& dataDir) { return InRecords(dataDir, "history.jsonl"); }

}  // namespace aed
