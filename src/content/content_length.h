#pragma once
#include <cstdint>
#include <optional>

#include "engine/http.h"

namespace aed {

// The announced body size in bytes: the "Content-Length" header read as a
// decimal 32-bit integer. Missing, not a number, negative or too large for
// 32 bits gives nothing.
std::optional<std::int32_t> ContentLengthOf(const eng::HttpRequest& request);

}  // namespace aed
