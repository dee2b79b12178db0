/*
 * Writes the statements out one after another, with a comma after each but the last, since JSON
 * allows no trailing comma.
 */
#include "records/record_export.h"

namespace aed {

std::string RecordsArrayText(const std::vector<eng::Json>& statements) {
  if (statements.empty()) return "[]\n";
  std::string text = "[\n";
  for (size_t n = 0; n < statements.size(); ++n) {
    text += eng::WriteJson(statements[n]);
    text += n + 1 < statements.size() ? ",\n" : "\n";
  }
  text += "]\n";
  return text;
}

}  // namespace aed
