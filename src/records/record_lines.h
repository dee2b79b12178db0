#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"

namespace aed {

// Appends the statement to the file as one line, flushed to disk, holding
// the records lock (another instance may be rewriting the outbox). On failure
// (a full disk, a folder that cannot be written) logs "Training record not
// saved: " and the reason, and returns false; nothing else happens, so a run
// goes on without its record rather than stopping.
bool AppendRecord(const std::string& path, const eng::Json& statement);

// The statements of the file in order. A line that is not a JSON object (torn
// by a crash, edited by hand) is skipped with a warning naming the file and
// the line; a missing file holds none. nullopt when the file is there but
// cannot be read (a folder in its place, no permission, an I/O error): that
// is not a history without records.
std::optional<std::vector<eng::Json>> ReadRecordsChecked(const std::string& path);

// ReadRecordsChecked with a file that cannot be read as none, with a warning.
std::vector<eng::Json> ReadRecords(const std::string& path);

}  // namespace aed
