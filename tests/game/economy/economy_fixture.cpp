/*
 * Sets up and takes down the surroundings of an economy test: registered types, reset statics and
 * an emptied data folder named after the test, which is unset again at the end.
 */
#include "economy_fixture.h"

#include <climits>

#include "engine/core/statics.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/game_types.h"

namespace economytest {

EconomyTest::EconomyTest() {
  registerAllTypes();
  engine::statics::resetAll();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  // Parameterised tests have slashes in their names, which would otherwise make nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  folder = gwtest::ownTempDir("economy") / name;
  std::filesystem::remove_all(folder);
  engine::setDataFolder(folder);
}

EconomyTest::~EconomyTest() { engine::setDataFolder({}); }

std::optional<int> EconomyTest::onDisk(const char* key) const {
  engine::PreferenceStore disk(folder / "preferences.sqlite3");
  if (!disk.hasKey(key)) return std::nullopt;
  // A key that holds something other than an integer reads as INT_MIN, which tells it from an
  // absent one.
  return disk.getInt(key, INT_MIN);
}

}  // namespace economytest
