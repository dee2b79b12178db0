#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

// A JSON document as plain data, for the parts of the system that read and
// write JSON without a library of their own. Objects keep their members in
// the order they were added (records are written in a readable order);
// numbers remember whether they were whole so "3" is not written "3.0".
class Json {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : type_(Type::Bool), bool_(b) {}
  Json(int n) : Json(static_cast<long long>(n)) {}
  Json(long n) : Json(static_cast<long long>(n)) {}
  Json(long long n) : type_(Type::Number), integral_(true), integer_(n), number_(double(n)) {}
  Json(unsigned n) : Json(static_cast<long long>(n)) {}
  // Counts past the largest long long are kept as doubles.
  Json(unsigned long n) : Json(static_cast<unsigned long long>(n)) {}
  Json(unsigned long long n)
      : type_(Type::Number),
        integral_(n <= 9223372036854775807ull),
        integer_(integral_ ? (long long)n : 0),
        number_(double(n)) {}
  Json(double d) : type_(Type::Number), number_(d) {}
  Json(const char* s) : type_(Type::String), string_(s) {}
  Json(std::string s) : type_(Type::String), string_(std::move(s)) {}
  Json(std::string_view s) : type_(Type::String), string_(s) {}

  static Json Array() { return Json(Type::Array); }
  static Json Object() { return Json(Type::Object); }

  Type type() const { return type_; }
  bool IsNull() const { return type_ == Type::Null; }
  bool IsBool() const { return type_ == Type::Bool; }
  bool IsNumber() const { return type_ == Type::Number; }
  bool IsInteger() const { return type_ == Type::Number && integral_; }
  bool IsString() const { return type_ == Type::String; }
  bool IsArray() const { return type_ == Type::Array; }
  bool IsObject() const { return type_ == Type::Object; }

  // The value, or the fallback when it is of another type.
  bool AsBool(bool fallback = false) const { return IsBool() ? bool_ : fallback; }
  double AsNumber(double fallback = 0) const { return IsNumber() ? number_ : fallback; }
  long long AsInteger(long long fallback = 0) const { return IsInteger() ? integer_ : fallback; }
  const std::string& AsString() const;  // empty when not a text

  // Objects. Set replaces a member of that name or appends one; a null value
  // becomes an object first.
  Json& Set(std::string key, Json value);
  // The member, or nullptr (also when this is not an object).
  const Json* Find(std::string_view key) const;
  // Find for a path of member names: Get({"result", "score", "raw"}).
  const Json* Get(std::initializer_list<std::string_view> path) const;
  const std::vector<Member>& Members() const { return members_; }

  // Arrays. Push on a null value makes it an array first.
  Json& Push(Json value);
  const std::vector<Json>& Items() const { return items_; }
  size_t Size() const { return type_ == Type::Array ? items_.size() : members_.size(); }

  bool operator==(const Json& other) const;

 private:
  explicit Json(Type t) : type_(t) {}

  Type type_ = Type::Null;
  bool bool_ = false;
  bool integral_ = false;
  long long integer_ = 0;
  double number_ = 0;
  std::string string_;
  std::vector<Json> items_;
  std::vector<Member> members_;
};

// Nesting deeper than this is refused by ParseJson: a document from outside
// must not be able to exhaust the stack.
inline constexpr int kJsonMaxDepth = 64;

// Parses one JSON text (UTF-8). On failure returns nullopt and sets *error
// (when given) to one line saying why.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// Compact JSON on one line (a newline in a text is written as \n), UTF-8.
// Numbers that are not finite are written as null.
std::string WriteJson(const Json& value);

}  // namespace eng
