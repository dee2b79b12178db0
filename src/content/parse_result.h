#pragma once
#include <optional>
#include <string>
#include <utility>

namespace aed {

// A parsed value, or the reason there is none. Bad content is an expected
// condition, so it travels as a value rather than as an exception.
template <typename T>
struct ParseResult {
  std::optional<T> value;
  std::string error;  // empty when value is set
  int line = 0;       // 1-based line of the text the error is about; 0 when none

  static ParseResult Ok(T v) { return {std::move(v), {}, 0}; }
  static ParseResult Fail(std::string why, int line = 0) { return {std::nullopt, std::move(why), line}; }
  explicit operator bool() const { return value.has_value(); }
};

}  // namespace aed
