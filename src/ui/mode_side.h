#pragma once

namespace aed {

// Which member of a canvas pair the current device mode shows.
enum class ModeSide { mobile, vr, none };

// Logs "Device not assigned!" before a mode is chosen and "NOT implemented
// name ..." for a mode without a canvas; both give ModeSide::none.
ModeSide SideOfCurrentMode();

}  // namespace aed
