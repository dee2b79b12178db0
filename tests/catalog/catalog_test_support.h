#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "catalog/catalog_manager.h"
#include "catalog/simple_kvp_file_backend.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/temp_dir.h"

namespace aedtest {

// (revision, value) per key: dictionaries compared as plain values.
using Entries = std::map<std::string, std::pair<int32_t, std::string>>;

inline Entries ToEntries(const aed::CatalogDictionary& dictionary) {
  Entries out;
  for (const auto& [key, entry] : dictionary) {
    EXPECT_EQ(key, entry.key);
    out[key] = {entry.rev, entry.value};
  }
  return out;
}

inline aed::CatalogDictionary ToDictionary(const Entries& entries) {
  aed::CatalogDictionary out;
  for (const auto& [key, e] : entries) aed::PutEntry(out, aed::CatalogKeyInfo(key, e.second, e.first));
  return out;
}

// Fixture files in this folder's data/.
inline std::string FixturePath(const std::string& name) {
  return (std::filesystem::path(AED360_TEST_DATA) / name).string();
}

// A fresh engine whose read-only data folder is an empty temporary folder,
// and a catalogue with no class-wide state left from another test.
class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aed::CatalogManager::ResetClassState();
    engine.readOnlyDataPath = dataDir.str();
  }
  void TearDown() override { aed::CatalogManager::ResetClassState(); }

  aed::SimpleKVPFileBackend* AddBackend(const std::string& objectName = "CatalogBackend") {
    return engine.CreateObject(objectName)->AddComponent<aed::SimpleKVPFileBackend>();
  }
  // Awake loads the catalogue straight away, so the back end comes first.
  aed::CatalogManager* AddManager(aed::ICatalogBackend* backend, const std::string& objectName = "CatalogManager") {
    return engine.CreateObject(objectName)->AddComponent<aed::CatalogManager>(backend);
  }

  testsupport::TempDir dataDir{"catalog"};
  eng::Engine engine;
  eng::LogCapture log;
};

}  // namespace aedtest
