/*
 * Maps a request path to a file under the root in two steps: a test of the path's text, then a
 * comparison of the resolved path, which also catches links that lead outside.
 */
#include "served_path.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace tool {

bool ClimbsOut(const std::string& urlPath) {
  if (urlPath.find('\0') != std::string::npos || urlPath.find('\\') != std::string::npos) return true;
  size_t start = 0;
  while (start <= urlPath.size()) {
    size_t end = urlPath.find('/', start);
    if (end == std::string::npos) end = urlPath.size();
    // Only a whole part counts: "/a/../b" climbs, "/a..b" does not.
    if (urlPath.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::optional<fs::path> ResolveServedPath(const fs::path& root, const std::string& urlPath) {
  if (ClimbsOut(urlPath)) return std::nullopt;
  // An absolute right-hand side would replace the root in root / rel, so the leading slashes go
  // first.
  std::string rel = urlPath;
  while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
  if (rel.empty()) return std::nullopt;
  std::error_code ec;
  fs::path real = fs::canonical(root / rel, ec);
  if (ec) return std::nullopt;
  // Compare whole parts: "/srv/content2" is not inside "/srv/content".
  auto [r, p] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (r != root.end()) return std::nullopt;
  if (!fs::is_regular_file(real, ec)) return std::nullopt;
  return real;
}

}  // namespace tool
