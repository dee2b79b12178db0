/*
 * Formats a time point as UTC text, splitting it into a calendar day and the time within that day.
 */
#include "records/utc_time.h"

#include <cstdio>

namespace aed {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Rounding down, not towards zero, keeps the time of day from going negative for moments before
  // 1970.
  const auto ms = floor<milliseconds>(when);
  const auto day = floor<days>(ms);
  const year_month_day date(day);
  const hh_mm_ss<milliseconds> clock(ms - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), int(clock.hours().count()), int(clock.minutes().count()),
                int(clock.seconds().count()), int(clock.subseconds().count()));
  return text;
}

std::string UtcTimestampNow() { return UtcTimestamp(std::chrono::system_clock::now()); }

}  // namespace aed
