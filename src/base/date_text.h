#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace aed {

// Local date and time in the device culture's general form ("%x %X" of the
// system locale), and back. The culture is the environment's locale, or the
// classic one when that locale is not installed.
std::string FormatLocalDateTime(std::time_t t);
std::optional<std::time_t> ParseLocalDateTime(const std::string& text);

}  // namespace aed
