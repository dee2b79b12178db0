/*
 * Converts between clock time points and ISO 8601 text. Writing splits the time into a date and a
 * time of day; reading takes fixed columns up to the seconds, then moves a cursor over an optional
 * fraction and a required zone. The text is accepted only if the cursor stops exactly at its end.
 */
#include "records/utc_time.h"

#include <cstdio>

namespace aed {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // floor rounds towards the past, so the remainder after taking off the day is never negative: 1
  // ms before 1970 gives 1969-12-31T23:59:59.999Z.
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

namespace {

// `count` digits at `at` as a number; -1 when they are not all digits.
int Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int n = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

}  // namespace

std::optional<long long> UtcMilliseconds(std::string_view text) {
  using namespace std::chrono;
  const int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
  const int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
  // The digit checks come first because they prove the text has at least 19 characters, which
  // makes the separator lookups valid. Second 60, a leap second, is accepted and counts as the
  // start of the next minute.
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':' || h > 23 || mi > 59 || s > 60)
    return std::nullopt;
  const year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
  if (!date.ok()) return std::nullopt;
  size_t at = 19;
  long long ms = 0;
  if (at < text.size() && text[at] == '.') {
    size_t digits = 0;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
      if (digits < 3) ms = ms * 10 + (text[at] - '0');
    if (digits == 0) return std::nullopt;
    // Short fractions are padded: ".5" reads as 5 and becomes 500, while ".1259" stops at 125.
    for (; digits < 3; ++digits) ms *= 10;
  }
  long long offsetMinutes = 0;
  if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
    ++at;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int oh = Digits(text, at + 1, 2);
    const bool colon = at + 3 < text.size() && text[at + 3] == ':';
    // Offsets may be written +01:00, +0100 or +01; the last has no minutes and counts as 0.
    const int om = at + 3 == text.size() ? 0 : Digits(text, at + (colon ? 4 : 3), 2);
    if (oh < 0 || om < 0 || oh > 23 || om > 59) return std::nullopt;
    offsetMinutes = (text[at] == '-' ? -1 : 1) * (oh * 60LL + om);
    at = at + 3 == text.size() ? at + 3 : at + (colon ? 6 : 5);
  } else {
    return std::nullopt;  // a time without its zone is no moment
  }
  if (at != text.size()) return std::nullopt;
  const long long seconds = sys_days(date).time_since_epoch().count() * 86400LL + h * 3600LL + mi * 60LL + s;
  // Local time is ahead of UTC for a positive offset, so it is subtracted: 03:30+01:00 is 02:30
  // UTC.
  return (seconds - offsetMinutes * 60) * 1000 + ms;
}

}  // namespace aed
