#pragma once

namespace plat {

// Bold and italic made from a regular face, as the desktop's text library
// makes them: italic leans the outlines by this much (x += slant y, about
// the baseline); bold widens each stroke to the right by a tenth of the
// pixel size. Neither changes the advances; both reach further right.
inline constexpr float kItalicSlant = 0.207f;
inline constexpr float kBoldWidening = 0.1f;  // of the em

}  // namespace plat
