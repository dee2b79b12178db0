/*
 * Formats a length through whole hundredths, so that rounding carries into the seconds: 1.999
 * becomes 200 hundredths and "PT2S", 4.5 becomes "PT4.5S".
 */
#include "records/iso_duration.h"

#include <cmath>

namespace aed {

std::string IsoDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const long long hundredths = std::llround(seconds * 100);
  std::string text = "PT" + std::to_string(hundredths / 100);
  if (const long long rest = hundredths % 100) {
    text += '.';
    text += char('0' + rest / 10);
    if (rest % 10) text += char('0' + rest % 10);
  }
  return text + "S";
}

}  // namespace aed
