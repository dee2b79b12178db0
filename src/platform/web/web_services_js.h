#pragma once
#include <optional>
#include <string>

namespace plat::web {

// A text handed over from a browser call: the script sets
// `Module.aed360Scratch` to it and returns its length in UTF-8 bytes (-1 for
// none, nullopt here); this copies it into C++ and clears it.
std::optional<std::string> TakeScratchText(int length);

}  // namespace plat::web
