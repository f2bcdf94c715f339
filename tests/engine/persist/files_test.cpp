// The data folder, atomic files, data-asset files and the registry of data assets.
#include "engine/persist/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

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
    engine::setDataFolder({});
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFolder, FollowsXdgThenHomeUnlessSetAndIsCreatedOnFirstUse) {
  setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  setenv("HOME", (dir / "home").c_str(), 1);
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "xdg" / "gravewatch");
  EXPECT_TRUE(fs::is_directory(dir / "xdg" / "gravewatch"));

  unsetenv("XDG_DATA_HOME");
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "home" / ".local" / "share" / "gravewatch");
  EXPECT_TRUE(fs::is_directory(engine::dataFolder()));

  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  engine::setDataFolder({});
  EXPECT_EQ(engine::dataFolder(), dir / "home" / ".local" / "share" / "gravewatch");

  engine::setDataFolder(dir / "chosen" / "deep");
  EXPECT_EQ(engine::dataFolder(), dir / "chosen" / "deep");
  EXPECT_TRUE(fs::is_directory(dir / "chosen" / "deep"));
}

using AtomicFile = persisttest::ScratchFolder;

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
  EXPECT_THAT(write.error(), HasSubstr((dir / "missing" / "x.pso.tmp").string()));
  const auto read = engine::readFile(dir / "nothing.pso");
  ASSERT_FALSE(read.ok());
  EXPECT_THAT(read.error(), HasSubstr("nothing.pso"));
  EXPECT_FALSE(engine::readFile(dir).ok());
}

TEST_F(AtomicFile, RefusesFilesLargerThanAsked) {
  ASSERT_TRUE(engine::writeFileAtomically(dir / "big", std::string(2000, 'b')).ok());
  EXPECT_TRUE(engine::readFile(dir / "big", 2000).ok());
  EXPECT_FALSE(engine::readFile(dir / "big", 1999).ok());
}

class AssetFiles : public persisttest::ScratchFolder {
 protected:
  AssetFiles() : gun(engine::DataAssets::create<GunAsset>("AssetFilesGun")) {}
  ~AssetFiles() override { engine::DataAssets::clear(); }
  GunAsset& gun;
};

TEST_F(AssetFiles, SaveThenLoadRestoresTheFields) {
  gun.Damage = 30;
  gun.Buy = true;
  ASSERT_TRUE(engine::saveAssetFile(gun, dir / "Guns_0.pso").ok());
  EXPECT_EQ(engine::readPsoFile(dir / "Guns_0.pso").value().substr(0, 28), R"({"name":"Pistol","Damage":30)");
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
