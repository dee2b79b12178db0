#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace aed {

// "YYYY-MM-DDThh:mm:ss.sssZ", the time in UTC to the millisecond.
std::string UtcTimestamp(std::chrono::system_clock::time_point when);
std::string UtcTimestampNow();

// The moment of an ISO 8601 timestamp ("2026-12-24T02:30:00.125Z",
// "...T03:30:00.125+01:00", any number of second digits) in whole
// milliseconds since 1970 UTC, the digits past them dropped; nullopt when it
// is not one.
std::optional<long long> UtcMilliseconds(std::string_view text);

}  // namespace aed
