#pragma once
#include <chrono>
#include <string>

namespace aed {

// "YYYY-MM-DDThh:mm:ss.sssZ", the time in UTC to the millisecond.
std::string UtcTimestamp(std::chrono::system_clock::time_point when);
std::string UtcTimestampNow();

}  // namespace aed
