#pragma once
// Shared by the economy tests: a runtime with every type registered and a data folder of the test's
// own, empty at the start (its preference store and data-asset files), and data assets of the
// test process that every test finds back at their first values.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/persist/data_asset.h"
#include "support/engine_test.h"

namespace economytest {

class EconomyTest : public gwtest::EngineTest {
 protected:
  EconomyTest();
  ~EconomyTest() override;

  // What a fresh open of the preference store's file reads for `key`: only what was saved.
  std::optional<int> onDisk(const char* key) const;

  // A data asset of this test process named `name`, created on first use; every test starts with
  // its values as they were then.
  template <class T>
  static T& asset(const std::string& name) {
    if (T* found = engine::DataAssets::find<T>(name)) return *found;
    return engine::DataAssets::create<T>(name);
  }

  std::filesystem::path folder;
};

}  // namespace economytest
