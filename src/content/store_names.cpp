/*
 * Cleans, vets and normalises stored file names by their text alone; the disk is not consulted.
 */
#include "content/store_names.h"

#include <filesystem>

namespace aed {

std::string_view TrimStoreNameEnd(std::string_view name) {
  while (!name.empty() && (name.back() == '\r' || name.back() == '\n' || name.back() == ' ')) name.remove_suffix(1);
  return name;
}

bool IsInsideStore(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // The bound is <= so that the empty piece after a trailing slash is still visited; start then
  // passes size() and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string NormalStoreName(std::string_view name) {
  return std::filesystem::path(name).lexically_normal().generic_string();
}

}  // namespace aed
