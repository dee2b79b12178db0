#pragma once

namespace aed {

// The value is the power of 1024 the unit stands for.
enum class SizeUnits { Byte = 0, KB = 1, MB = 2, GB = 3, TB = 4, PB = 5, EB = 6, ZB = 7, YB = 8 };

}  // namespace aed
