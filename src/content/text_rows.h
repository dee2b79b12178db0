#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace aed {

struct TextLine {
  std::string_view text;
  int number = 0;  // 1-based; a CR LF pair ends one line
};

// Every CR and every LF ends a line; empty lines are left out.
std::vector<TextLine> SplitLines(std::string_view text);

// Splits at every separator, trimming nothing; gives at most maxFields + 1
// fields, enough to tell that a row has too many.
std::vector<std::string_view> SplitFields(std::string_view line, char separator, std::size_t maxFields);

}  // namespace aed
