#pragma once
#include <optional>
#include <string>
#include <vector>

namespace aed {

// One line of the outbox as it stands in the file.
struct OutboxLine {
  std::string text;  // without its "\n"
  std::string id;    // the statement's id; empty when the line is not a statement with one
};

// The outbox as it is now; a missing file holds none, an unreadable one
// gives nullopt. A line that is not a JSON object with a text "id" (torn by
// a crash, edited by hand) comes back without an id, with a warning naming
// the file and the line.
std::optional<std::vector<OutboxLine>> ReadOutboxLines(const std::string& path);

// Rewrites the outbox as it is now (statements appended since it was last
// read included) without the lines of `ids`, atomically. False, with
// *error, when it could not be read or written: the file is then as it was.
bool RemoveFromOutbox(const std::string& path, const std::vector<std::string>& ids, std::string* error);

}  // namespace aed
