#pragma once

namespace aed {

// A flag as the logs write it.
inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace aed
