#include "engine/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777);
  return text;
}

}  // namespace

std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why) {
  auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  // The checks are made on the file opened, not on a name that could change in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fail(path + " cannot be opened (" + std::strerror(errno) + ")");
  struct stat st {};
  std::string text;
  std::string problem;
  if (::fstat(fd, &st) != 0) {
    problem = path + " cannot be examined (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    problem = path + " is not a regular file";
  } else if (st.st_uid != ::geteuid()) {
    problem = path + " belongs to another user; it must be this user's own";
  } else if (st.st_mode & 077) {
    problem = path + " may be read or changed by other users (permissions " + Octal(st.st_mode) +
              "); make it the owner's only: chmod 600 " + path;
  } else if (st.st_size > maxBytes) {
    problem = path + " is longer than " + std::to_string(maxBytes) + " bytes";
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = path + " cannot be read (" + std::strerror(errno) + ")";
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      if (static_cast<long long>(text.size()) > maxBytes) {
        problem = path + " is longer than " + std::to_string(maxBytes) + " bytes";
        break;
      }
    }
  }
  ::close(fd);
  if (!problem.empty()) return fail(problem);
  return text;
}

}  // namespace eng
