#pragma once
#include <string_view>

namespace aed {

// `text` without white space at either end: ASCII white space and the Unicode
// white-space characters (no-break space, the typographic spaces, line and
// paragraph separators, ideographic space) in their UTF-8 form.
std::string_view TrimWhiteSpace(std::string_view text);

}  // namespace aed
