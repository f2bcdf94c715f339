#pragma once
// A fresh game per test: every type registered, every static at its start value, and an empty data
// folder of the test's own, so that its preference store starts empty.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/statics.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/game_types.h"
#include "support/engine_test.h"

namespace gwtest {

class EconomyTest : public EngineTest {
 protected:
  EconomyTest() {
    registerAllTypes();
    engine::statics::resetAll();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    folder = ownTempDir("economy") / name;
    std::filesystem::remove_all(folder);
    engine::setDataFolder(folder);
  }
  ~EconomyTest() override { engine::setDataFolder({}); }

  engine::PreferenceStore& prefs() { return engine::preferences(); }
  std::filesystem::path storeFile() const { return folder / "preferences.sqlite3"; }
  // What a fresh open of the file reads: only what was saved.
  std::optional<int> onDisk(const char* key) const {
    engine::PreferenceStore disk(storeFile());
    if (!disk.hasKey(key)) return std::nullopt;
    return disk.getInt(key, INT_MIN);
  }

  // A data asset of this test process named `name`, created on first use; every test starts with its
  // values as they were then (statics::resetAll puts data assets back too).
  template <class T>
  static T& asset(const std::string& name) {
    if (T* found = engine::DataAssets::find<T>(name)) return *found;
    return engine::DataAssets::create<T>(name);
  }

  std::filesystem::path folder;
};

}  // namespace gwtest
