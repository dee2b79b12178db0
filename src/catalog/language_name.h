#pragma once
#include <string>

#include "base/enums.h"

namespace aed {

// Key of each catalogue's own name for its language.
inline constexpr const char* kLanguageNameKey = "P_LANGUAGE_NAME";

// The language's name in that language ("Italiano", "English"), whatever
// language the texts around it are in.
std::string LanguageName(LanguageT language);

// A label and its value as the pages show them: "Music volume: 8".
std::string LabelWithValue(const std::string& label, const std::string& value);

}  // namespace aed
