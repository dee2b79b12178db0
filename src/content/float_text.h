#pragma once
#include <string>

#include "content/number_culture.h"

namespace aed {

// The shortest decimal text that reads back as the same float ("1074",
// "50.5"), with the culture's decimal separator.
std::string FloatText(float value, const NumberCulture& culture = NumberCulture::Current());

}  // namespace aed
