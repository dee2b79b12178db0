#pragma once
#include <string>
#include <string_view>

namespace aed {

// The version file's name inside the storage folder and after the server URL.
inline constexpr const char* kVersionFileName = "version.txt";

// Names of stored files come from the database and from the server's version
// file; they are joined to the storage folder, so one that is absolute or
// climbs out of it ("..") would reach files that are not ours.

// The name without its trailing carriage returns, line feeds and spaces.
std::string_view TrimStoreNameEnd(std::string_view name);

// Not empty, relative, and without a ".." component.
bool IsInsideStore(std::string_view name);

// The one spelling of a name inside the store: "./a//b" and "a/b" name the
// same file. Only for names IsInsideStore accepts.
std::string NormalStoreName(std::string_view name);

}  // namespace aed
