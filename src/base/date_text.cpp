/*
 * Writes a time as local date and time text and reads such text back. Both directions use the same
 * locale and the same pattern, so text written under one locale may not parse under another.
 */
#include "base/date_text.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace aed {

namespace {

std::locale DeviceCulture() {
  try {
    return std::locale("");
  } catch (const std::runtime_error&) {
    return std::locale::classic();
  }
}

}  // namespace

std::string FormatLocalDateTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  std::ostringstream out;
  out.imbue(DeviceCulture());
  out << std::put_time(&local, "%x %X");
  return out.str();
}

std::optional<std::time_t> ParseLocalDateTime(const std::string& text) {
  std::tm local{};
  std::istringstream in(text);
  in.imbue(DeviceCulture());
  in >> std::get_time(&local, "%x %X");
  if (in.fail()) return std::nullopt;
  in >> std::ws;
  if (!in.eof()) return std::nullopt;  // trailing text: not what we wrote
  // -1 lets mktime work out whether daylight saving applies at that date; the parsed text does not
  // say.
  local.tm_isdst = -1;
  std::time_t t = std::mktime(&local);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return t;
}

}  // namespace aed
