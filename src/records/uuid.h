#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace aed {

// A random (version 4) UUID in its lower-case text form,
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx" with y one of 8, 9, a, b.
std::string NewUuid();

// The text form of 16 bytes, with the version and variant bits set.
std::string UuidText(std::array<uint8_t, 16> bytes);

}  // namespace aed
