// The data folder, atomic files, data-asset files and the registry of data assets.
#include "engine/persist/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/nrbf.h"
#include "engine/persist/pso.h"
#include "persist_fixtures.h"

namespace {

namespace fs = std::filesystem;
using persisttest::GunAsset;
using ::testing::HasSubstr;

// Saves both variables on construction and puts them back on destruction, because the environment
// is shared by every test in the process. An unset variable is kept as nullopt, so it is unset
// again rather than restored as an empty string.
class DataFolder : public persisttest::ScratchFolder {
 protected:
  DataFolder() {
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
      const char* v = getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~DataFolder() override {
    for (const auto& [name, value] : saved) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // Drops the folder a test chose. This destructor runs before the base one, so the setting is
    // gone by the time the scratch folder it points into is deleted.
    engine::setDataFolder({});
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolder, FollowsXdgThenHomeUnlessSetAndIsCreatedOnFirstUse) {
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  setenv("HOME", (dir / "home").c_str(), 1);
  // An empty path removes the explicit choice, so the next dataFolder() call works the folder out
  // from the environment again. Each change of a variable below is followed by the same reset.
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "xdg" / "gravewatch");
  EXPECT_TRUE(fs::is_directory(dir / "xdg" / "gravewatch"));

  unsetenv("XDG_DATA_HOME");
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "home" / ".local" / "share" / "gravewatch");
  EXPECT_TRUE(fs::is_directory(engine::dataFolder()));

  // A relative XDG_DATA_HOME is passed over, and the result is the same HOME folder as when the
  // variable is unset.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "home" / ".local" / "share" / "gravewatch");

  engine::setDataFolder(dir / "chosen" / "deep");
  EXPECT_EQ(engine::dataFolder(), dir / "chosen" / "deep");
  EXPECT_TRUE(fs::is_directory(dir / "chosen" / "deep"));
}

using AtomicFile = persisttest::ScratchFolder;

// The second text is shorter than the first, so a write that reused the old file without cutting
// it would leave some of the 10000 letters behind. The single folder entry shows that the
// temporary has gone too.
TEST_F(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
  const fs::path file = dir / "GameData_0.pso";
  ASSERT_TRUE(engine::writeFileAtomically(file, std::string(10000, 'a')).ok());
  ASSERT_TRUE(engine::writeFileAtomically(file, "short").ok());
  EXPECT_EQ(engine::readFile(file).value(), "short");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, FailuresNameTheFile) {
  const auto write = engine::writeFileAtomically(dir / "missing" / "x.pso", "x");
  ASSERT_FALSE(write.ok());
  // With its folder missing, the write already fails at the temporary, so the error carries the
  // temporary's name and not only the final one.
  EXPECT_THAT(write.error(), HasSubstr((dir / "missing" / "x.pso.tmp").string()));
  const auto read = engine::readFile(dir / "nothing.pso");
  ASSERT_FALSE(read.ok());
  EXPECT_THAT(read.error(), HasSubstr("nothing.pso"));
  // A folder exists and has a path like a file, but reading it must still be an error.
  EXPECT_FALSE(engine::readFile(dir).ok());
}

TEST_F(AtomicFile, WritersOfTheSameFileAtOnceAllSucceedAndLeaveOneWholeFile) {
  const fs::path file = dir / "GameData_0.pso";
  std::vector<std::thread> writers;
  std::atomic<int> failed{0};
  for (int w = 0; w < 16; ++w) {
    writers.emplace_back([&, w] {
      // Each writer has a letter and a length of its own: writer 0 writes 1000 times a, writer 15
      // writes 1015 times p. Bytes mixed from two writers would therefore show as a second letter.
      for (int i = 0; i < 20; ++i)
        if (!engine::writeFileAtomically(file, std::string(1000 + w, static_cast<char>('a' + w))).ok()) ++failed;
    });
  }
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(failed, 0);
  const std::string last = engine::readFile(file).value();
  // Also guards last[0] below, which needs a text that is not empty.
  ASSERT_GE(last.size(), 1000u);
  EXPECT_EQ(last, std::string(last.size(), last[0])) << "one writer's bytes, whole";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no temporary is left";
}

TEST_F(AtomicFile, NeverWritesThroughALinkPlantedAtATemporaryName) {
  const fs::path file = dir / "GameData_0.pso", victim = dir / "victim";
  ASSERT_TRUE(engine::writeFileAtomically(victim, "keep me").ok());
  // The link sits at the file's name plus .tmp. Opening that name and following the link would
  // overwrite the victim, and renaming the link into place would leave the saved file a link, so
  // both are checked.
  fs::create_symlink(victim, dir / "GameData_0.pso.tmp");
  ASSERT_TRUE(engine::writeFileAtomically(file, "saved").ok());
  EXPECT_EQ(engine::readFile(victim).value(), "keep me");
  EXPECT_EQ(engine::readFile(file).value(), "saved");
  EXPECT_FALSE(fs::is_symlink(file));
}

// The read happens in the child process of EXPECT_EXIT, so the alarm can end only that child. Exit
// code 0 means that the read failed and gave the expected reason; success or another error exits
// with 1.
TEST_F(AtomicFile, ReadingAPipeIsRefusedAtOnce) {
  const fs::path pipe = dir / "GameData_0.pso";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // A read that waits for a writer would be killed by the alarm.
  EXPECT_EXIT(
      {
        alarm(5);
        const auto text = engine::readPsoFile(pipe);
        std::exit(!text && text.error().find("not a regular file") != std::string::npos ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(AtomicFile, DataAssetFilesHaveOneSizeLimitForReadingAndWriting) {
  const std::string text(engine::kMaxPsoBytes, 'a');  // its file needs a few bytes more
  const auto written = engine::writePsoFile(dir / "big.pso", text);
  ASSERT_FALSE(written.ok());
  EXPECT_THAT(written.error(), HasSubstr("data-asset files hold at most 67108864"));
  EXPECT_FALSE(fs::exists(dir / "big.pso"));
  // The stream adds 27 bytes to a text of this length: 22 before the length, 4 for the length and
  // 1 at the end. Leaving 64 bytes free keeps the file within the limit.
  const std::string fits(engine::kMaxPsoBytes - 64, 'a');
  const auto fitted = engine::writePsoFile(dir / "fits.pso", fits);
  ASSERT_TRUE(fitted.ok()) << fitted.error();
  EXPECT_LE(fs::file_size(dir / "fits.pso"), engine::kMaxPsoBytes);
  EXPECT_EQ(engine::readPsoFile(dir / "fits.pso").value(), fits);
  // The plain writer does not apply the data-asset limit, so it can make a file one byte too large
  // for the reader to refuse.
  ASSERT_TRUE(engine::writeFileAtomically(dir / "over.pso", std::string(engine::kMaxPsoBytes + 1, 'a')).ok());
  EXPECT_THAT(engine::readPsoFile(dir / "over.pso").error(), HasSubstr("larger than 67108864 bytes"));
}

TEST_F(AtomicFile, RefusesFilesLargerThanAsked) {
  ASSERT_TRUE(engine::writeFileAtomically(dir / "big", std::string(2000, 'b')).ok());
  // The limit is inclusive: 2000 bytes pass a limit of 2000 and fail one of 1999.
  EXPECT_TRUE(engine::readFile(dir / "big", 2000).ok());
  EXPECT_FALSE(engine::readFile(dir / "big", 1999).ok());
}

class AssetFiles : public persisttest::ScratchFolder {
 protected:
  AssetFiles() : gun(engine::DataAssets::create<GunAsset>("AssetFilesGun")) {}
  // Empties the registry so that the next test creates AssetFilesGun afresh. Otherwise create
  // would return the existing asset, with whatever values the last test left, and log a line.
  ~AssetFiles() override { engine::DataAssets::clear(); }
  GunAsset& gun;
};

TEST_F(AssetFiles, SaveThenLoadRestoresTheFields) {
  gun.Damage = 30;
  gun.Buy = true;
  ASSERT_TRUE(engine::saveAssetFile(gun, dir / "Guns_0.pso").ok());
  // The text is compact JSON with the fields in the order they were registered; its first 28
  // characters end right after the 30.
  EXPECT_EQ(engine::readPsoFile(dir / "Guns_0.pso").value().substr(0, 28), R"({"name":"Pistol","Damage":30)");
  // Both fields are changed in memory, so the values checked after loading can only have come from
  // the file.
  gun.Damage = 1;
  gun.Buy = false;
  EXPECT_EQ(engine::loadAssetFile(gun, dir / "Guns_0.pso"), engine::AssetLoad::Loaded);
  EXPECT_EQ(gun.Damage, 30);
  EXPECT_TRUE(gun.Buy);
}

TEST_F(AssetFiles, AMissingFileIsSkippedQuietly) {
  EXPECT_EQ(engine::loadAssetFile(gun, dir / "Guns_1.pso"), engine::AssetLoad::Missing);
  EXPECT_EQ(gun.Damage, 3);
  EXPECT_TRUE(engine::log::captured().empty());
}

TEST_F(AssetFiles, ADamagedFileIsLoggedWithItsNameAndChangesNothing) {
  // Each entry breaks at another stage: no stream at all, a sound stream whose Damage has the
  // wrong type, a sound stream around unfinished JSON, and a stream cut at byte 20, inside the
  // object id.
  const std::string damaged[] = {
      "garbage",
      engine::nrbf::writeString(R"({"Damage":"many"})"),
      engine::nrbf::writeString(R"({"Damage":12)"),
      engine::nrbf::writeString("{\"Damage\":12}").substr(0, 20),
  };
  for (const auto& bytes : damaged) {
    engine::log::clearCaptured();
    ASSERT_TRUE(engine::writeFileAtomically(dir / "Guns_2.pso", bytes).ok());
    EXPECT_EQ(engine::loadAssetFile(gun, dir / "Guns_2.pso"), engine::AssetLoad::Failed);
    EXPECT_EQ(gun.Damage, 3);
    ASSERT_EQ(engine::log::captured().size(), 1u);
    EXPECT_THAT(engine::log::captured()[0].text, HasSubstr("Guns_2.pso"));
  }
}

TEST_F(AssetFiles, WritePsoRefusesTextThatIsNotUtf8) {
  const auto status = engine::writePsoFile(dir / "x.pso", "ab\xff");
  ASSERT_FALSE(status.ok());
  // Offsets count from zero, so the bad byte after the two letters is byte 2. The text is checked
  // before anything is left on disk.
  EXPECT_THAT(status.error(), HasSubstr("not valid UTF-8 at byte 2"));
  EXPECT_FALSE(fs::exists(dir / "x.pso"));
}

TEST(DataAssetRegistry, OneInstancePerNameWhoseValuesAResetRestores) {
  auto& gun = engine::DataAssets::create<GunAsset>("RegistryGun");
  gun.Damage = 10;
  EXPECT_EQ(engine::DataAssets::find("RegistryGun"), &gun);
  EXPECT_EQ(engine::DataAssets::find<GunAsset>("RegistryGun"), &gun);
  EXPECT_EQ(gun.assetType(), &GunAsset::typeInfo());
  EXPECT_EQ(gun.assetName(), "RegistryGun");

  engine::log::clearCaptured();
  // Creating a name a second time returns the same instance and logs one line, without adding
  // another asset.
  EXPECT_EQ(&engine::DataAssets::create<GunAsset>("RegistryGun"), &gun);
  EXPECT_EQ(engine::log::captured().size(), 1u);

  gun.Damage = 99;
  gun.prices.push_back(5);
  engine::statics::resetAll();
  EXPECT_EQ(gun.Damage, 3);  // the values it was added with
  EXPECT_EQ(gun.prices, (std::vector<int>{500, 1000}));
  engine::DataAssets::clear();
  EXPECT_EQ(engine::DataAssets::find("RegistryGun"), nullptr);
}

}  // namespace
