#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Object;
}

namespace aed {

// Declares that a component's catalogue key is the value of its field
// `idField` followed by `postfix`.
struct CatKEY {
  std::string idField;
  std::string postfix;
};

// A public field that can give a catalogue key: its name and the text form
// of its value (std::nullopt when the field holds nothing).
struct CatalogKeyField {
  std::string name;
  std::optional<std::string> value;
};

// Implemented by components that carry catalogue keys, in place of reflection.
class ICatalogKeyFields {
 public:
  virtual ~ICatalogKeyFields() = default;
  // The class's CatKEY declarations, in declaration order.
  virtual std::vector<CatKEY> CatKeys() const = 0;
  virtual std::vector<CatalogKeyField> CatalogKeyFields() const = 0;
};

struct CatalogInfo {
  std::string catalogKey;
  std::string value;
};

struct CatalogUtils {
  // For each component of `go` in order and each of its CatKEY declarations
  // whose field exists and holds a value: the key and its text in the current
  // language. Everything else is skipped.
  static std::vector<CatalogInfo> getCatalogInfo(const eng::Object& go);
};

}  // namespace aed
