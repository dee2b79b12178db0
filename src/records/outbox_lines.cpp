/*
 * Reads the outbox line by line and rewrites it without the statements that are done with. Both
 * ways find a line's id through StatementIdOf, which takes it straight from the text where it can
 * and parses the JSON otherwise. The callback of ReadOutboxLines runs while the records lock is
 * held.
 */
#include "records/outbox_lines.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "engine/file_lock.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "records/record_files.h"

namespace aed {
namespace {

constexpr std::string_view kIdFirst = "{\"id\":\"";
constexpr size_t kUuidLength = 36;

// Its brackets close at its last character, strings skipped: a line torn by a
// crash fails this, and it costs no allocation and no parse.
bool ClosesAtItsEnd(std::string_view line) {
  int depth = 0;
  bool inText = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inText) {
      // The character after a backslash is skipped, so an escaped quote does not end the text.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      // Anything after the closing bracket, even a space, gives false; StatementIdOf then falls
      // back to parsing the line.
      return i + 1 == line.size();
    }
  }
  return false;
}

// `{"id":"<uuid>",` as the statement writer puts it; empty otherwise.
std::string_view LeadingUuid(std::string_view line) {
  // The 2 counts the quote and comma after the id, so a line needs 7 + 36 + 2 = 45 characters
  // before it is cut up.
  if (!line.starts_with(kIdFirst) || line.size() < kIdFirst.size() + kUuidLength + 2) return {};
  const std::string_view id = line.substr(kIdFirst.size(), kUuidLength);
  if (line.substr(kIdFirst.size() + kUuidLength, 2) != "\",") return {};
  for (size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return {};
  }
  // The rest must still be a whole object: a torn line is not a statement.
  return ClosesAtItsEnd(line) ? id : std::string_view();
}

}  // namespace

std::string StatementIdOf(std::string_view line) {
  if (const std::string_view id = LeadingUuid(line); !id.empty()) return std::string(id);
  const std::optional<eng::Json> statement = eng::ParseJson(line);
  if (!statement || !statement->IsObject()) return {};
  const eng::Json* id = statement->Find("id");
  return id && id->IsString() ? id->AsString() : std::string();
}

bool ReadOutboxLines(const std::string& path, const std::function<bool(OutboxLine&&)>& take) {
  const eng::FileLock lock(RecordsLockPath(path));
  if (!eng::FileExists(path)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text;
  for (size_t number = 1; std::getline(in, text); ++number) {
    if (text.empty()) continue;
    // getline clears the string before filling it, so the moved-from text can be used for the next
    // line.
    OutboxLine line{std::move(text), {}};
    line.id = StatementIdOf(line.text);
    if (line.id.empty())
      eng::Log::Warn(path + ":" + std::to_string(number) + ": not a statement with an id, left unsent");
    if (!take(std::move(line))) return true;
  }
  // Reaching the end of the file sets eof and fail but not bad, so only an I/O error counts as
  // failure.
  return !in.bad();
}

bool RemoveFromOutbox(const std::string& path, const std::vector<std::string>& ids, std::string* error) {
  const eng::FileLock lock(RecordsLockPath(path));
  // Reading and appending go on without the lock, but this replaces the whole file and must not.
  if (!lock.Held()) {
    *error = lock.Error();
    return false;
  }
  if (!eng::FileExists(path)) return true;
  std::optional<std::string> text = eng::ReadTextFile(path);
  if (!text) {
    *error = "the outbox cannot be read";
    return false;
  }
  std::string kept;
  kept.reserve(text->size());
  bool removed = false;
  for (size_t start = 0; start < text->size();) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    const std::string_view line(text->data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    const std::string id = StatementIdOf(line);
    // A line without an id matches nothing and is kept, so a torn or edited line survives each
    // rewrite.
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end()) {
      removed = true;
      continue;
    }
    kept.append(line).append("\n");
  }
  // When no line matched, the file is left untouched and the call succeeds.
  return !removed || eng::WriteTextFileAtomic(path, kept, error);
}

}  // namespace aed
