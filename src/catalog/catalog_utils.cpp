/*
 * Collects the catalogue keys that an object's components declare, together with their texts, by
 * pairing each declaration with the field it names.
 */
#include "catalog/catalog_utils.h"

#include "catalog/catalog_manager.h"
#include "engine/component.h"
#include "engine/object.h"

namespace aed {
namespace {

// Null means that no field has this name; an empty optional means that the field holds nothing.
// The result points into `fields`, which must outlive it.
const std::optional<std::string>* FieldValue(const std::vector<CatalogKeyField>& fields, const std::string& name) {
  for (const CatalogKeyField& f : fields)
    if (f.name == name) return &f.value;
  return nullptr;
}

}  // namespace

std::vector<CatalogInfo> CatalogUtils::getCatalogInfo(const eng::Object& go) {
  std::vector<CatalogInfo> infos;
  for (size_t i = 0; i < go.ComponentCount(); ++i) {
    const eng::Component* component = go.ComponentAt(i);
    const auto* declared = dynamic_cast<const ICatalogKeyFields*>(component);
    if (!declared || component->IsPendingDestroy()) continue;
    const std::vector<CatalogKeyField> fields = declared->CatalogKeyFields();
    for (const CatKEY& cat : declared->CatKeys()) {
      const std::optional<std::string>* value = FieldValue(fields, cat.idField);
      if (!value || !value->has_value()) continue;
      // A field value "P_A" with postfix "_B" looks up "P_A_B".
      std::string key = **value + cat.postfix;
      std::string text = CatalogManager::gs(key);
      infos.push_back({std::move(key), std::move(text)});
    }
  }
  return infos;
}

}  // namespace aed
