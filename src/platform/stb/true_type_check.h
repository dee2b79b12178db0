#pragma once
#include <string>
#include <vector>

namespace plat {

// Whether a font file's tables are whole and where they say they are, before
// the rasteriser (which trusts every offset it reads) is given it: the table
// directory, the tables drawing needs (cmap, head, hhea, hmtx, maxp, loca,
// glyf), the glyph locations and the character maps' offsets. A single
// TrueType font (not a collection, not CFF outlines). "" when it holds, else
// why not.
std::string TrueTypeProblem(const std::vector<unsigned char>& data);

}  // namespace plat
