#pragma once
#include <optional>
#include <string>

namespace eng {

// The text of a file that holds a secret, read only when no one but its
// owner, this user, may read or change it: a regular file (a link is
// followed) of at most `maxBytes`, with no permission for its group or
// others. Otherwise nullopt, with *why saying what is wrong and how to mend
// it; the content is never part of *why. Read through the installed storage.
std::optional<std::string> ReadPrivateFile(const std::string& path, long long maxBytes, std::string* why);

// Refuses such a file: nullopt, with *why (when given) saying `reason`.
std::optional<std::string> RefusePrivateFile(std::string* why, const std::string& reason);
// The reasons a storage gives for refusing such a file.
std::string OpenToOthersProblem(const std::string& path, unsigned mode);
std::string TooLongProblem(const std::string& path, long long maxBytes);

}  // namespace eng
