#pragma once
#include <string>

namespace aed {

// An ISO 8601 duration in seconds to the hundredth: "PT4.25S", "PT75S",
// "PT0S". A negative or not finite length counts as none.
std::string IsoDuration(double seconds);

}  // namespace aed
