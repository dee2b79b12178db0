/*
 * Converts between JSON text and the engine's Json tree, with nlohmann's ordered_json as the step
 * between. Reading scans the text for its nesting depth, lets the library parse it, then rebuilds
 * the result recursively through FromLib; writing goes through ToLib and the library's dump.
 * Failures while reading come back as an empty optional with an optional message, not as
 * exceptions. Object members keep their order both ways, though equality ignores it.
 */
#include "engine/json.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

using Lib = nlohmann::ordered_json;

// Thrown to unwind FromLib's recursion from any depth; ParseJson catches it apart from the
// library's own exceptions.
struct TooDeep {};

Json FromLib(const Lib& v, int depth) {
  // The root is depth 0, which agrees with the bracket count in NestsTooDeep: were the limit 3,
  // "[[[1]]]" would pass there with three brackets, and its 1 would arrive here at depth 3, still
  // allowed.
  if (depth > kJsonMaxDepth) throw TooDeep{};
  switch (v.type()) {
    case Lib::value_t::boolean: return Json(v.get<bool>());
    case Lib::value_t::number_integer: return Json(static_cast<long long>(v.get<int64_t>()));
    case Lib::value_t::number_unsigned: {
      auto u = v.get<uint64_t>();
      // The library parses integers without a minus sign as unsigned, so plain 5 comes this way
      // too. 9223372036854775807 stays an integer; one more no longer fits a signed 64-bit value
      // and becomes a double, which may round.
      if (u <= uint64_t(INT64_MAX)) return Json(static_cast<long long>(u));
      return Json(double(u));
    }
    case Lib::value_t::number_float: return Json(v.get<double>());
    case Lib::value_t::string: return Json(v.get<std::string>());
    case Lib::value_t::array: {
      Json out = Json::Array();
      for (const auto& item : v) out.Push(FromLib(item, depth + 1));
      return out;
    }
    case Lib::value_t::object: {
      Json out = Json::Object();
      for (const auto& [key, item] : v.items()) out.Set(key, FromLib(item, depth + 1));
      return out;
    }
    default: return Json();
  }
}

Lib ToLib(const Json& v) {
  switch (v.type()) {
    case Json::Type::Bool: return Lib(v.AsBool());
    case Json::Type::Number:
      // Tested before the double path so that large integers keep every digit: 9007199254740993 as
      // a double would be written as 9007199254740992.
      if (v.IsInteger()) return Lib(static_cast<int64_t>(v.AsInteger()));
      // JSON has no form for NaN or infinity, so they are written as null.
      if (!std::isfinite(v.AsNumber())) return Lib();
      return Lib(v.AsNumber());
    case Json::Type::String: return Lib(v.AsString());
    case Json::Type::Array: {
      Lib out = Lib::array();
      for (const Json& item : v.Items()) out.push_back(ToLib(item));
      return out;
    }
    case Json::Type::Object: {
      Lib out = Lib::object();
      for (const auto& [key, item] : v.Members()) out[key] = ToLib(item);
      return out;
    }
    default: return Lib();
  }
}

// The library's messages start with "[json.exception.parse_error.101] ".
std::string WithoutTag(const std::string& what) {
  if (!what.empty() && what.front() == '[')
    if (auto end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
  return what;
}

// Depth checked before building anything: the library's parser does not
// recurse, but turning its tree into ours does.
bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return true;
    } else if (c == ']' || c == '}')
      --depth;
  }
  return false;
}

}  // namespace

const std::string& Json::AsString() const {
  // Static, so the reference returned for a value that is not a string stays valid after the call.
  static const std::string kEmpty;
  return IsString() ? string_ : kEmpty;
}

Json& Json::Set(std::string key, Json value) {
  if (type_ == Type::Null) type_ = Type::Object;
  // An existing key gets the new value in its old place, so keys stay unique and keep the order of
  // their first Set.
  for (auto& member : members_)
    if (member.first == key) {
      member.second = std::move(value);
      return member.second;
    }
  members_.emplace_back(std::move(key), std::move(value));
  return members_.back().second;
}

const Json* Json::Find(std::string_view key) const {
  if (type_ != Type::Object) return nullptr;
  for (const auto& member : members_)
    if (member.first == key) return &member.second;
  return nullptr;
}

const Json* Json::Get(std::initializer_list<std::string_view> path) const {
  const Json* at = this;
  for (std::string_view key : path) {
    // Find gives null on anything but an object, so a path that runs through a number or an array
    // ends here as not found. An empty path returns this value itself.
    at = at->Find(key);
    if (!at) return nullptr;
  }
  return at;
}

Json& Json::Push(Json value) {
  if (type_ == Type::Null) type_ = Type::Array;
  items_.push_back(std::move(value));
  return items_.back();
}

bool Json::operator==(const Json& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return bool_ == other.bool_;
    case Type::Number:
      // Two integers compare exactly; as doubles, 9007199254740992 and 9007199254740993 would be
      // equal.
      if (integral_ && other.integral_) return integer_ == other.integer_;
      return number_ == other.number_;
    case Type::String: return string_ == other.string_;
    case Type::Array: return items_ == other.items_;
    case Type::Object: {
      // Member order says nothing of a JSON object's meaning.
      if (members_.size() != other.members_.size()) return false;
      // With equal sizes and unique keys, finding each of our members in the other is enough; no
      // second pass the other way is needed.
      for (const auto& [key, value] : members_) {
        const Json* theirs = other.Find(key);
        if (!theirs || !(*theirs == value)) return false;
      }
      return true;
    }
  }
  return false;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  if (NestsTooDeep(text)) {
    if (error) *error = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    // The whole text must be one JSON value: empty text, or anything but white space after the
    // value, throws and ends in the handler below.
    return FromLib(Lib::parse(text.begin(), text.end()), 0);
  } catch (const Lib::exception& e) {
    if (error) *error = WithoutTag(e.what());
  } catch (const TooDeep&) {
    if (error) *error = "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
  }
  return std::nullopt;
}

std::string WriteJson(const Json& value) {
  // Invalid UTF-8 in a text is replaced rather than thrown on.
  return ToLib(value).dump(-1, ' ', false, Lib::error_handler_t::replace);
}

}  // namespace eng
