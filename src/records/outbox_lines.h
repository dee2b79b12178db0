#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aed {

// One line of the outbox as it stands in the file.
struct OutboxLine {
  std::string text;  // without its "\n"
  std::string id;    // the statement's id; empty when the line is not a statement with one
};

// The id of the statement on `line`; empty when it is not a JSON object
// with a text "id". The lines this application writes start with their id
// and are not parsed for it.
std::string StatementIdOf(std::string_view line);

// Hands the outbox's lines to `take` in file order until it returns false
// (the rest of the file is not read) or the file ends; a missing file holds
// none. A line without an id (torn by a crash, edited by hand) is handed on
// with an empty one and a warning naming the file and the line. Holds the
// records lock while it reads. False when the file cannot be read.
bool ReadOutboxLines(const std::string& path, const std::function<bool(OutboxLine&&)>& take);

// Rewrites the outbox as it is now (statements appended since it was last
// read included) without the lines of `ids`, atomically, holding the records
// lock so that no append made meanwhile is lost. False, with *error, when it
// could not be read or written: the file is then as it was.
bool RemoveFromOutbox(const std::string& path, const std::vector<std::string>& ids, std::string* error);

}  // namespace aed
