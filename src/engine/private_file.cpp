/*
 * Passes the reading of private files to the current storage and words the refusals, which name
 * the path but never the content.
 */
#include "engine/private_file.h"

#include <cstdio>

#include "engine/storage.h"

namespace eng {

std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why) {
  return CurrentStorage().ReadPrivateFile(path, maxBytes, why);
}

std::optional<std::string> RefusePrivateFile(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return std::nullopt;
}

std::string OpenToOthersProblem(const std::string& path, unsigned mode) {
  char octal[8];
  // The mask drops the file type bits: 0100644 becomes "0644". Four digits and the terminator fit
  // the buffer.
  std::snprintf(octal, sizeof octal, "%04o", mode & 07777);
  return path + " may be read or changed by other users (permissions " + octal +
         "); make it the owner's only: chmod 600 " + path;
}

std::string TooLongProblem(const std::string& path, long long maxBytes) {
  return path + " is longer than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace eng
