#pragma once
#include <string>
#include <string_view>

namespace plat {

// A relative path of plain parts: no leading "/", no "", "." or ".." part, no
// backslash or NUL. Only such names are written into or extracted from archives.
bool IsSafeEntryName(std::string_view name);

// libzip's text for one of its error codes.
std::string ZipErrorText(int code);

}  // namespace plat
