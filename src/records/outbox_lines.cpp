#include "records/outbox_lines.h"

#include <algorithm>
#include <string_view>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"

namespace aed {
namespace {

std::string StatementId(std::string_view line) {
  const std::optional<eng::Json> statement = eng::ParseJson(line);
  if (!statement || !statement->IsObject()) return {};
  const eng::Json* id = statement->Find("id");
  return id && id->IsString() ? id->AsString() : std::string();
}

template <class Fn>
void ForEachLine(const std::string& text, Fn fn) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    fn(std::string_view(text.data() + start, end - start));
    start = end + 1;
  }
}

std::optional<std::string> ReadOutbox(const std::string& path) {
  if (!eng::FileExists(path)) return std::string();
  return eng::ReadTextFile(path);
}

}  // namespace

std::optional<std::vector<OutboxLine>> ReadOutboxLines(const std::string& path) {
  std::optional<std::string> text = ReadOutbox(path);
  if (!text) return std::nullopt;
  std::vector<OutboxLine> lines;
  size_t number = 0;
  ForEachLine(*text, [&](std::string_view line) {
    ++number;
    if (line.empty()) return;
    OutboxLine entry{std::string(line), StatementId(line)};
    if (entry.id.empty())
      eng::Log::Warn(path + ":" + std::to_string(number) + ": not a statement with an id, left unsent");
    lines.push_back(std::move(entry));
  });
  return lines;
}

bool RemoveFromOutbox(const std::string& path, const std::vector<std::string>& ids, std::string* error) {
  std::optional<std::string> text = ReadOutbox(path);
  if (!text) {
    *error = "the outbox cannot be read";
    return false;
  }
  std::string kept;
  kept.reserve(text->size());
  bool removed = false;
  ForEachLine(*text, [&](std::string_view line) {
    if (line.empty()) return;
    const std::string id = StatementId(line);
    if (!id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end()) {
      removed = true;
      return;
    }
    kept.append(line).append("\n");
  });
  return !removed || eng::WriteTextFileAtomic(path, kept, error);
}

}  // namespace aed
