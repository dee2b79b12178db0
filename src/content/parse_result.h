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

  static ParseResult Ok(T v) { return {std::move(v), {}}; }
  static ParseResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
  explicit operator bool() const { return value.has_value(); }
};

}  // namespace aed
