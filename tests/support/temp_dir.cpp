/*
 * Gives a test a private folder on disk and helpers that read and write whole files as raw bytes,
 * with Put and Read turning a name into a path through At before they hand it to WriteFile and
 * ReadFile.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir(std::string_view label) {
  std::string pattern = (fs::temp_directory_path() / ("aed360-" + std::string(label) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's inside pattern itself, so afterwards pattern holds the real name.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error_code remove_all reports a failure instead of throwing, and an exception leaving
  // a destructor would end the program.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempDir::At(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::Put(std::string_view name, std::string_view bytes) const {
  std::string path = At(name);
  WriteFile(path, bytes);
  return path;
}

std::string TempDir::Read(std::string_view name) const { return ReadFile(At(name)); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
