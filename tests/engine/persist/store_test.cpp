// The preference store: defaults, types, deleting, and what reaches the disk when.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "persist_fixtures.h"
#include "support/as_player.h"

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

// Values are not converted between types: the integer 7 read as a float gives the default of -1,
// not 7. Setting a key with another type replaces both its value and its type, and the type
// survives reopening.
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
  // A second store on the same path sees only what is on disk, so it shows that the pending value
  // has not been written yet.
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
    // The order matters: the deletion covers the keys set so far, and Coins set after it must
    // survive the same save.
    s.deleteAll();
    s.setInt("Coins", 0);
    EXPECT_EQ(s.getInt("levelReached", 1), 1);
    ASSERT_TRUE(s.save());
  }
  PreferenceStore s(file());
  // The default of -1 tells a stored 0 from a key that is absent.
  EXPECT_EQ(s.getInt("Coins", -1), 0);
  EXPECT_FALSE(s.hasKey("levelReached"));
}

TEST_F(Store, RewritingTheSameValueLeavesNothingToSave) {
  PreferenceStore s(file());
  s.setInt("Gold", 10);
  ASSERT_TRUE(s.save());
  // A commit in SQLite's WAL mode appends to this file, so an unchanged size shows that the
  // repeated saves wrote nothing. The store has to stay open meanwhile, since closing the last
  // connection normally removes the file.
  const auto wal = std::filesystem::path(file().string() + "-wal");
  const auto walSize = std::filesystem::file_size(wal);
  for (int i = 0; i < 100; ++i) {
    s.setInt("Gold", 10);
    EXPECT_FALSE(s.hasUnsavedChanges());
    ASSERT_TRUE(s.save());
  }
  EXPECT_EQ(std::filesystem::file_size(wal), walSize);
}

// The files a damaged store was set aside as ("preferences.sqlite3.damaged-..."), without journals.
std::vector<std::string> setAsideContents(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The journals SQLite keeps beside a database share its name as a prefix, so they are left out
    // by their endings.
    if (name.starts_with("preferences.sqlite3.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      out.push_back(engine::readFile(entry.path()).value());
  }
  // A folder is listed in no fixed order, so callers must compare against a sorted list.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(Store, ADamagedFileIsSetAsideUnderANameOfItsOwnAndANewStoreStarts) {
  {
    // The store is closed at the end of this block, which brings its data into the main file
    // before the raw bytes are read.
    PreferenceStore s(file());
    s.setInt("Coins", 5);
    ASSERT_TRUE(s.save());
  }
  std::string store = engine::readFile(file()).value();
  // The damage below goes into the second page, which starts at 4096, so the file must hold at
  // least two pages.
  ASSERT_GE(store.size(), 8192u);
  std::string badPage = store;
  badPage[4097] = '\x0f';  // the table page's first free block points past its end
  badPage[4098] = '\xf0';
  std::string futureFormat = store;
  futureFormat[18] = '\xff';  // a file format SQLite reads but will not write
  // Four kinds of damage: bytes that are no database, a broken page behind a sound header, a file
  // cut after its first 100 bytes, and a file that can be read but not written.
  std::vector<std::string> damaged = {std::string(4096, 'z'), badPage, store.substr(0, 100), futureFormat};
  // One after the other within the same second: each set-aside file keeps its own bytes.
  for (const std::string& bytes : damaged) {
    engine::log::clearCaptured();
    ASSERT_TRUE(engine::writeFileAtomically(file(), bytes).ok());
    PreferenceStore s(file());
    // Opening logs one line, which gives both the problem and the new name of the old file.
    ASSERT_EQ(engine::log::captured().size(), 1u);
    EXPECT_THAT(engine::log::captured()[0].text, ::testing::HasSubstr("cannot be read"));
    EXPECT_THAT(engine::log::captured()[0].text, ::testing::HasSubstr("preferences.sqlite3.damaged-"));
    EXPECT_FALSE(s.hasKey("Coins"));
    // The replacement must be a working store, not just an empty one: it saves, and a second store
    // reads the 4 back from disk.
    s.setInt("Coins", 4);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(PreferenceStore(file()).getInt("Coins"), 4);
  }
  std::sort(damaged.begin(), damaged.end());
  // Finding all four contents shows that no set-aside file replaced an earlier one.
  EXPECT_EQ(setAsideContents(dir), damaged);
}

// What a store that cannot be written does, seen as a player: a line per fact.
std::string openAndSaveTwice(const std::filesystem::path& file) {
  // Echo is turned off and the captured lines go into the returned text instead, where the caller
  // can check them.
  engine::log::setEcho(false);
  engine::log::clearCaptured();
  PreferenceStore s(file);
  std::string out = "coins " + std::to_string(s.getInt("Coins", -1)) + "\n";
  s.setInt("Coins", 9);
  const bool first = s.save();
  // A second change gives the second save something to write, so the test can tell whether a
  // repeated failure is logged again.
  s.setInt("Gold", 3);
  const bool second = s.save();
  out += std::string("saved ") + (first || second ? "yes" : "no") + "\n";
  // Coins is 9 in memory by now, so this has to look at the stored value: 5 where the file can be
  // read, -1 where it cannot.
  out += "stored coins " + std::to_string(s.storedInt("Coins", -1)) + "\n";
  for (const auto& line : engine::log::captured()) out += "log " + line.text + "\n";
  return out;
}

struct UnwritableCase {
  const char* name;
  // Leaves a store holding 5 coins that a player cannot write; returns the store's path.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> make;
  int coinsRead;  // what the store shows: the 5 it holds, or -1 when it cannot even be read
};

// Lets GoogleTest print a case by its name instead of as raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

std::filesystem::path storeWithFiveCoins(const std::filesystem::path& folder, bool rollbackJournal) {
  const auto file = folder / "preferences.sqlite3";
  {
    PreferenceStore s(file);
    s.setInt("Coins", 5);
    EXPECT_TRUE(s.save());
  }
  // The journal mode is recorded in the database file, so the change lasts after this connection
  // closes. The store above is already closed, as leaving WAL mode needs the database to itself.
  if (rollbackJournal) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  return file;
}

std::filesystem::path readOnlyStoreWithFiveCoins(const std::filesystem::path& folder, bool rollbackJournal) {
  auto file = storeWithFiveCoins(folder, rollbackJournal);
  // Replaces all permission bits, leaving read for the owner and for others and write for nobody.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
  return file;
}

const UnwritableCase kUnwritable[] = {
    {"ReadOnlyFileWithARollbackJournal", [](const auto& folder) { return readOnlyStoreWithFiveCoins(folder, true); },
     5},
    {"ReadOnlyFileInWalMode", [](const auto& folder) { return readOnlyStoreWithFiveCoins(folder, false); }, 5},
    {"ReadOnlyFolder",
     [](const std::filesystem::path& folder) {
       auto file = storeWithFiveCoins(folder, false);
       // The file keeps its own permissions; only the folder loses its write bits, so SQLite
       // cannot create journals beside the store.
       std::filesystem::permissions(folder, std::filesystem::perms::others_write | std::filesystem::perms::owner_write,
                                    std::filesystem::perm_options::remove);
       return file;
     },
     5},
    {"DataFolderThatIsAFile",
     [](const std::filesystem::path& folder) {
       // A plain file stands where the data folder should be, so no path below it can be opened
       // and reading Coins gives the default of -1.
       std::ofstream(folder / "data") << "not a folder";
       return folder / "data" / "preferences.sqlite3";
     },
     -1},
};

class UnwritableStore : public persisttest::ScratchFolder, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, IsKeptAsItIsAndSaysOnceThatItCannotSave) {
  // The scratch folder starts out open to its owner alone. These bits, 0755, let another user
  // enter and read it but not write, and they are set before the case narrows them further.
  std::filesystem::permissions(
      dir, std::filesystem::perms::all & ~std::filesystem::perms::others_write & ~std::filesystem::perms::group_write);
  const std::filesystem::path file = GetParam().make(dir);
  // This read fails when the store's path lies below a plain file, so the comparison at the end is
  // made only if there were bytes to begin with.
  const auto before = engine::readFile(file);
  const std::string seen = gwtest::asPlayer([&] { return openAndSaveTwice(file); });
  // Gives the owner full access again, so that the folder can be listed below and deleted by the
  // fixture.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);

  const std::string coins = std::to_string(GetParam().coinsRead);
  EXPECT_THAT(seen, ::testing::HasSubstr("coins " + coins + "\nsaved no\nstored coins " + coins + "\n"));
  // Said once, though two saves failed.
  EXPECT_THAT(seen, ::testing::HasSubstr("log progress cannot be saved: the preference store"));
  // The search starts one character after the first match, so finding nothing proves there is no
  // second message.
  EXPECT_EQ(seen.find("cannot be saved", seen.find("cannot be saved") + 1), std::string::npos) << seen;
  EXPECT_THAT(seen, ::testing::Not(::testing::HasSubstr("damaged"))) << seen;
  EXPECT_TRUE(setAsideContents(dir).empty());
  if (before) {
    EXPECT_EQ(engine::readFile(file).value(), before.value());
  }
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Store, UnwritableStore, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

class RunStore : public persisttest::ScratchFolder {
 protected:
  // The folder is set before a test creates its Runtime, so the run's preferences land in the
  // scratch folder and not in the player's own.
  RunStore() { engine::setDataFolder(dir / "data"); }
  ~RunStore() override { engine::setDataFolder({}); }
};

TEST_F(RunStore, QuittingSavesTheRunsStoreInTheDataFolder) {
  {
    engine::Runtime rt;
    // Nothing here calls save(), so the value can reach the disk only through quit().
    engine::preferences().setInt("levelReached", 4);
    rt.quit();
  }
  EXPECT_EQ(PreferenceStore(dir / "data" / "preferences.sqlite3").getInt("levelReached"), 4);
}

}  // namespace
