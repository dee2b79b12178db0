#pragma once
#include <stdexcept>
#include <string>

namespace aed {

// Raised by interface operations a class does not support (a programming error).
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& what) : std::logic_error("not implemented: " + what) {}
};

}  // namespace aed
