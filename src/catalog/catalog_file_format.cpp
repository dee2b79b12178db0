/*
 * Turns catalogue text into a dictionary and back. For reading, ForEachLine feeds a Reader, which
 * gathers value lines under the current key and stores the entry when the next key line or the end
 * of the text arrives; Finish therefore has to follow the last line. For writing, entries are
 * sorted and checked one by one, and the first unsuitable one abandons the whole text. MarkerLine
 * splits values with the same ForEachLine, so both directions agree on what a line is.
 */
#include "catalog/catalog_file_format.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "catalog/white_space.h"
#include "engine/log.h"

namespace aed {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Calls fn(line) for every line; a terminator at the very end ends the last
// line rather than opening an empty one, so written files read back exactly.
template <class Fn>
void ForEachLine(std::string_view text, Fn fn) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      fn(text.substr(start));
      return;
    }
    fn(text.substr(start, end - start));
    // "\r\n" is one terminator and is stepped over whole: in "a\r\nb" end is 1 and the next start
    // is 3. Stepping by 1 would add an empty line there.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
}

std::vector<std::string_view> SplitAtSpaces(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsAsciiSpace(text[i])) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

// A decimal 32-bit integer with optional sign and nothing else.
std::optional<int32_t> ParseRevision(std::string_view text) {
  // std::from_chars takes a minus sign but no plus, so one plus is removed here: "+12" gives 12.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.starts_with('+')) return std::nullopt;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: 3000000000 fails as out of range, while "12a" parses as 12 and is
  // caught by the end position.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

class Reader {
 public:
  Reader(const CatalogFileMarks& marks, std::string_view source) : marks_(marks), source_(source) {}

  void Line(std::string_view line) {
    // Counted before the comment test, so that logged numbers match the lines of the text.
    ++lineNumber_;
    if (line.starts_with(marks_.comment)) return;
    if (!line.starts_with(marks_.startKey)) {
      ValueLine(line);
      return;
    }
    // Has to come before KeyLine, which overwrites the key, revision and line number that Store
    // still needs.
    Store();
    KeyLine(line.substr(marks_.startKey.size()));
  }

  CatalogDictionary Finish() {
    Store();
    return std::move(dictionary_);
  }

 private:
  void ValueLine(std::string_view line) {
    if (!inEntry_) {
      // Stray text would otherwise end up in the next entry's value.
      if (!skipping_ && !TrimWhiteSpace(line).empty()) Warn("text outside any entry is skipped");
      return;
    }
    // Line ends were cut off by ForEachLine and are put back as "\n": the lines "a", "", "b"
    // become "a\n\nb".
    if (!collected_.empty()) collected_ += '\n';
    collected_ += line;
  }

  void KeyLine(std::string_view rest) {
    std::vector<std::string_view> pieces = SplitAtSpaces(TrimWhiteSpace(rest));
    key_.clear();
    revision_ = 0;
    keyLine_ = lineNumber_;
    inEntry_ = !pieces.empty();
    // Stays set until the next key line, so the text below a keyless one gives no further
    // warnings.
    skipping_ = !inEntry_;
    if (!inEntry_) {
      Warn("a key line without a key; its text is skipped");
      return;
    }
    key_ = pieces[0];
    if (pieces.size() < 2) return;
    if (auto rev = ParseRevision(pieces[1])) {
      revision_ = *rev;
    } else {
      eng::Log::Error(Where() + "the revision \"" + std::string(pieces[1]) + "\" of key " + key_ +
                      " is not a whole number; 0 is used");
    }
  }

  void Store() {
    if (inEntry_) {
      if (dictionary_.contains(key_))
        eng::Log::Warn(Where(keyLine_) + "key " + key_ + " appears again; the later entry is kept");
      PutEntry(dictionary_, CatalogKeyInfo(key_, std::move(collected_), revision_));
    }
    // A moved-from string has unspecified content, so it is cleared before the next entry collects
    // into it.
    collected_.clear();
    inEntry_ = false;
  }

  std::string Where(int line = 0) const {
    return "CM: " + std::string(source_) + " line " + std::to_string(line ? line : lineNumber_) + ": ";
  }
  void Warn(const std::string& what) const { eng::Log::Warn(Where() + what); }

  const CatalogFileMarks& marks_;
  std::string_view source_;
  CatalogDictionary dictionary_;
  std::string key_;
  int32_t revision_ = 0;
  std::string collected_;
  bool inEntry_ = false;
  bool skipping_ = false;  // the text of a key line without a key, already reported
  int lineNumber_ = 0;
  int keyLine_ = 0;
};

// ASCII white space is refused anywhere, because SplitAtSpaces would cut the key there. Unicode
// white space is refused only at the ends, through the trim; inside a key the reader does not
// split at it.
bool IsWritableKey(const std::string& key) {
  if (key.empty() || TrimWhiteSpace(key).size() != key.size()) return false;
  return std::none_of(key.begin(), key.end(), IsAsciiSpace);
}

// The first line of `value` that the reader would take for a marker line.
std::optional<std::string> MarkerLine(const std::string& value, const CatalogFileMarks& marks) {
  std::optional<std::string> found;
  ForEachLine(value, [&](std::string_view line) {
    if (!found && (line.starts_with(marks.comment) || line.starts_with(marks.startKey))) found = std::string(line);
  });
  return found;
}

}  // namespace

CatalogDictionary ReadCatalogText(std::string_view text, const CatalogFileMarks& marks, std::string_view source) {
  // Left in place, the mark would hide a marker at the start of the first line.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Reader reader(marks, source);
  ForEachLine(text, [&](std::string_view line) { reader.Line(line); });
  return reader.Finish();
}

std::optional<std::string> WriteCatalogText(const CatalogDictionary& dictionary, const CatalogFileMarks& marks,
                                            std::string* error) {
  std::vector<const CatalogKeyInfo*> entries;
  entries.reserve(dictionary.size());
  for (const auto& [key, entry] : dictionary) entries.push_back(&entry);
  // The map has no fixed order; sorting makes equal dictionaries give equal text.
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->key < b->key; });

  std::string out;
  out.append(marks.header).append("\n");
  for (const CatalogKeyInfo* entry : entries) {
    if (!IsWritableKey(entry->key)) {
      if (error) *error = "the key \"" + entry->key + "\" is empty or holds white space";
      return std::nullopt;
    }
    if (auto line = MarkerLine(entry->value, marks)) {
      if (error) *error = "a line of key " + entry->key + " starts with a marker: \"" + *line + "\"";
      return std::nullopt;
    }
    out.append(marks.startKey).append(" ").append(entry->key).append(" ");
    out.append(std::to_string(entry->rev)).append("\n").append(entry->value).append("\n");
  }
  return out;
}

}  // namespace aed
