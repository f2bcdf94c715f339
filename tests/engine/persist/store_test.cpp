// The preference store: defaults, types, deleting, and what reaches the disk when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "persist_fixtures.h"

namespace {

using engine::PreferenceStore;

class Store : public persisttest::ScratchFolder {
 protected:
  std::filesystem::path file() const { return dir / "preferences.sqlite3"; }
};

TEST_F(Store, AbsentKeysReadAsTheDefault) {
  PreferenceStore s(file());
  EXPECT_FALSE(s.hasKey("levelReached"));
  EXPECT_EQ(s.getInt("levelReached", 1), 1);
  EXPECT_EQ(s.getInt("Coins"), 0);
  EXPECT_EQ(s.getFloat("volume", 0.9f), 0.9f);
  EXPECT_EQ(s.getString("name", "none"), "none");
}

TEST_F(Store, AKeyOfAnotherTypeReadsAsTheDefault) {
  PreferenceStore s(file());
  s.setInt("i", 7);
  s.setFloat("f", 2.5f);
  s.setString("s", "gold");
  EXPECT_EQ(s.getInt("i"), 7);
  EXPECT_EQ(s.getFloat("i", -1), -1);
  EXPECT_EQ(s.getString("i", "-"), "-");
  EXPECT_EQ(s.getFloat("f"), 2.5f);
  EXPECT_EQ(s.getInt("f", -1), -1);
  EXPECT_EQ(s.getString("s"), "gold");
  EXPECT_EQ(s.getInt("s", -1), -1);
  s.setString("i", "now a string");
  EXPECT_EQ(s.getInt("i", -1), -1);
  ASSERT_TRUE(s.save());
  PreferenceStore reopened(file());
  EXPECT_EQ(reopened.getString("i"), "now a string");
  EXPECT_EQ(reopened.getFloat("f"), 2.5f);
}

TEST_F(Store, WritesReachTheDiskAtSave) {
  PreferenceStore s(file());
  s.setInt("Coins", 1300);
  s.setInt("Gold", 20);
  EXPECT_TRUE(s.hasUnsavedChanges());
  EXPECT_FALSE(PreferenceStore(file()).hasKey("Coins"));
  ASSERT_TRUE(s.save());
  EXPECT_FALSE(s.hasUnsavedChanges());
  PreferenceStore other(file());
  EXPECT_EQ(other.getInt("Coins"), 1300);
  EXPECT_EQ(other.getInt("Gold"), 20);
}

TEST_F(Store, DeleteKeyAndDeleteAllReachTheDiskAtSave) {
  {
    PreferenceStore s(file());
    s.setInt("Coins", 5);
    s.setInt("Gold", 6);
    s.setInt("levelReached", 3);
    ASSERT_TRUE(s.save());
    s.deleteKey("Gold");
    EXPECT_FALSE(s.hasKey("Gold"));
    ASSERT_TRUE(s.save());
  }
  {
    PreferenceStore s(file());
    EXPECT_FALSE(s.hasKey("Gold"));
    EXPECT_EQ(s.getInt("Coins"), 5);
    s.deleteAll();
    s.setInt("Coins", 0);
    EXPECT_EQ(s.getInt("levelReached", 1), 1);
    ASSERT_TRUE(s.save());
  }
  PreferenceStore s(file());
  EXPECT_EQ(s.getInt("Coins", -1), 0);
  EXPECT_FALSE(s.hasKey("levelReached"));
}

TEST_F(Store, RewritingTheSameValueLeavesNothingToSave) {
  PreferenceStore s(file());
  s.setInt("Gold", 10);
  ASSERT_TRUE(s.save());
  const auto wal = std::filesystem::path(file().string() + "-wal");
  const auto walSize = std::filesystem::file_size(wal);
  for (int i = 0; i < 100; ++i) {
    s.setInt("Gold", 10);
    EXPECT_FALSE(s.hasUnsavedChanges());
    ASSERT_TRUE(s.save());
  }
  EXPECT_EQ(std::filesystem::file_size(wal), walSize);
}

TEST_F(Store, ADamagedFileIsSetAsideAndANewStoreStarts) {
  {
    PreferenceStore s(file());
    s.setInt("Coins", 5);
    ASSERT_TRUE(s.save());
  }
  std::string store = engine::readFile(file()).value();
  ASSERT_GE(store.size(), 8192u);
  std::string badPage = store;
  badPage[4097] = '\x0f';  // the table page's first free block points past its end
  badPage[4098] = '\xf0';
  const std::string damaged[] = {std::string(4096, 'z'), badPage, store.substr(0, 100)};
  for (const std::string& bytes : damaged) {
    engine::log::clearCaptured();
    std::filesystem::remove(file().string() + ".damaged");
    ASSERT_TRUE(engine::writeFileAtomically(file(), bytes).ok());
    PreferenceStore s(file());
    ASSERT_EQ(engine::log::captured().size(), 1u);
    EXPECT_THAT(engine::log::captured()[0].text, ::testing::HasSubstr("cannot be read"));
    EXPECT_FALSE(s.hasKey("Coins"));
    s.setInt("Coins", 4);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(PreferenceStore(file()).getInt("Coins"), 4);
    EXPECT_EQ(engine::readFile(file().string() + ".damaged").value(), bytes);
  }
}

class RunStore : public persisttest::ScratchFolder {
 protected:
  RunStore() { engine::setDataFolder(dir / "data"); }
  ~RunStore() override { engine::setDataFolder({}); }
};

TEST_F(RunStore, QuittingSavesTheRunsStoreInTheDataFolder) {
  {
    engine::Runtime rt;
    engine::preferences().setInt("levelReached", 4);
    rt.quit();
  }
  EXPECT_EQ(PreferenceStore(dir / "data" / "preferences.sqlite3").getInt("levelReached"), 4);
}

}  // namespace
