/*
 * Cuts text into lines and lines into fields as views into the caller's buffer, which must outlive
 * the results.
 */
#include "content/text_rows.h"

namespace aed {

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  int number = 1;
  std::size_t start = 0;
  // Runs one step past the last character so that a final line without a terminator is still
  // pushed.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool atEnd = i == text.size();
    if (!atEnd && text[i] != '\r' && text[i] != '\n') continue;
    if (i > start) lines.push_back({text.substr(start, i - start), number});
    start = i + 1;
    if (atEnd) break;
    const bool pairStart = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!pairStart) ++number;
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator, std::size_t maxFields) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (fields.size() <= maxFields) {
    const std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) {
      fields.push_back(line.substr(start));
      break;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

}  // namespace aed
