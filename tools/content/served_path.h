#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace tool {

// The regular file under `root` (already canonical) that a decoded request
// path names; nullopt when the path climbs out of root (a ".." part, a
// symbolic link leading outside) or names no regular file.
std::optional<std::filesystem::path> ResolveServedPath(const std::filesystem::path& root, const std::string& urlPath);

// Whether the request path is one that could never be served (it climbs or
// holds a NUL or backslash), as opposed to one that is merely missing.
bool ClimbsOut(const std::string& urlPath);

}  // namespace tool
