#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/http.h"

namespace aed {

// A "Content-Length" value in bytes: a decimal 64-bit integer, so that a
// video of 2 GiB or more is sized too. Not a number, negative or too large
// for 64 bits gives nothing.
std::optional<std::int64_t> ParseContentLength(std::string_view text);

// The announced body size of a size query's answer; nothing when the header
// is missing or unusable.
std::optional<std::int64_t> ContentLengthOf(const eng::HttpRequest& request);

}  // namespace aed
