// The shipped content with one hostile value in it: --check-content refuses it, and so does loading
// the scene, each naming the file, the object path and the field, and saying what is allowed. A sound
// file that is missing or damaged is named by the check, while loading (which reads no sound) goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/walkthrough.h"
#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/persist/data_asset.h"
#include "game/game_types.h"
#include "support/as_player.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

// A file that is missing or is not JSON makes parse throw, which fails the test at the edit and
// not later at a confusing message.
json readJson(const fs::path& file) { return json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so the whole text is on disk before
// anything reads the file back.
void writeJson(const fs::path& file, const json& j) { std::ofstream(file) << j.dump(); }

// Replaces the whole navigation object: after {{"cellSize", 0}} the project has no other
// navigation field.
void setNavigation(const fs::path& dir, const json& navigation) {
  json p = readJson(dir / "project.json");
  p["navigation"] = navigation;
  writeJson(dir / "project.json", p);
}

// Changes a single field and keeps the rest of the clip, so the value under test is the only
// difference from the shipped file.
void setRifleShot(const fs::path& dir, const char* field, const json& value) {
  const fs::path file = dir / "audio/weapons/RifleShot.json";
  json clip = readJson(file);
  clip["fields"][field] = value;
  writeJson(file, clip);
}

// Adds objects to the start of Level1.
void addToLevel1(const fs::path& dir, const json& objects) {
  // push_back puts the new objects after the shipped ones in the array.
  json scene = readJson(dir / "scenes/Level1.json");
  for (const json& o : objects) scene["objects"].push_back(o);
  writeJson(dir / "scenes/Level1.json", scene);
}

void templateChain(const fs::path& dir, int length, int copiesEach) {
  for (int i = 0; i < length; ++i) {
    // Made an array from the start, so that the last template, which gets no child, is written
    // with [] and not null.
    json children = json::array();
    for (int c = 0; c < copiesEach && i + 1 < length; ++c)
      children.push_back({{"template", "Chain" + std::to_string(i + 1)}});
    writeJson(dir / "templates" / ("Chain" + std::to_string(i) + ".json"), {{"children", children}});
  }
  addToLevel1(dir, json::array({{{"template", "Chain0"}}}));
}

// One way to spoil a copy of the content. The name becomes both the temporary folder and the
// test's suffix, so it must be unique in its table and use only characters that a test name
// allows.
struct Hostile {
  const char* name;
  std::function<void(const fs::path& dir)> edit;
  std::string message;
};

// The messages quote values after a trip through JSON text: 1e5 is a floating-point number and
// comes back as 100000.0, while 2147483647 stays an integer.
const Hostile kHostile[] = {
    {"CellSizeZero",
     [](const fs::path& d) {
       setNavigation(d, {{"cellSize", 0}});
     },
     "project.json: navigation.cellSize: expected a number from 0.05 to 10, got 0"},
    {"CellSizeTiny",
     [](const fs::path& d) {
       setNavigation(d, {{"cellSize", 1e-30}});
     },
     "project.json: navigation.cellSize: expected a number from 0.05 to 10, got 1e-30"},
    {"NoAgents",
     [](const fs::path& d) {
       setNavigation(d, {{"maxAgents", -1}});
     },
     "project.json: navigation.maxAgents: expected a number from 1 to 16384, got -1"},
    {"TooManyAgents",
     [](const fs::path& d) {
       setNavigation(d, {{"maxAgents", 2147483647}});
     },
     "project.json: navigation.maxAgents: expected a number from 1 to 16384, got 2147483647"},
    {"ClipFrequency", [](const fs::path& d) { setRifleShot(d, "frequency", 2147483647); },
     "audio/weapons/RifleShot.json: AudioClip.frequency: expected a number from 1000 to 192000, got the number "
     "2147483647"},
    {"ClipLength", [](const fs::path& d) { setRifleShot(d, "length", 1e5); },
     "audio/weapons/RifleShot.json: AudioClip.length: expected a number from 0 to 60, got the number 100000.0"},
    {"ClipLengthHuge", [](const fs::path& d) { setRifleShot(d, "length", 1e30); },
     "audio/weapons/RifleShot.json: AudioClip.length: expected a number from 0 to 60, got the number 1e+30"},
    {"PoolSize",
     [](const fs::path& d) {
       json scene = readJson(d / "scenes/Level1.json");
       // Finds the object by name because its place in the array may change. If none matched, the
       // scene would stay sound and the test would fail on its missing message.
       for (json& o : scene["objects"])
         if (o["name"] == "PoolManager") o["components"][0]["fields"]["ZombiesToSpawn"] = 2147483647;
       writeJson(d / "scenes/Level1.json", scene);
     },
     "scenes/Level1.json: PoolManager: PoolManager.ZombiesToSpawn: expected a number from 0 to 1000, got the number "
     "2147483647"},
    {"TemplateChain", [](const fs::path& d) { templateChain(d, 5000, 1); },
     "copies of templates nest more than 16 levels deep here (through \"Chain"},
    {"TemplateFanOut", [](const fs::path& d) { templateChain(d, 16, 4); },
     "objects with the copies of its templates; make it smaller"},
    {"TwinFiles",
     [](const fs::path& d) {
       fs::create_directories(d / "assets/a");
       fs::create_directories(d / "assets/b");
       // The contents are equal on purpose: the clash is over the file name without its folder.
       fs::copy_file(d / "audio/weapons/GunShot.json", d / "assets/a/Twin.json");
       fs::copy_file(d / "audio/weapons/GunShot.json", d / "assets/b/Twin.json");
     },
     "assets/a/Twin.json: assets/b/Twin.json has the same name \"Twin\""},
    {"UnreadableFolder",
     [](const fs::path& d) {
       fs::create_directories(d / "assets/shut");
       fs::copy_file(d / "audio/weapons/GunShot.json", d / "assets/shut/Locked.json");
       // Must come last, since nothing can be copied into the folder once its permissions are
       // gone.
       fs::permissions(d / "assets/shut", fs::perms::none);
     },
     "assets/shut: cannot read the folder (Permission denied)"},
    {"HugeName",
     [](const fs::path& d) {
       // The unknown tag is there to provoke an error that has to quote the name. Five million
       // letters must come out as 77 and three dots, 80 characters in all.
       addToLevel1(d, json::array({{{"name", std::string(5'000'000, 'N')}, {"tag", "NoSuchTag"}}}));
     },
     "scenes/Level1.json: " + std::string(77, 'N') + "...: tag: project.json has no tag \"NoSuchTag\""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hostile; failures then show the case's name and not raw bytes.
void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

// Gives each case its own full copy of the content, so an edit never touches the shipped files or
// another case.
class HostileContent : public ::testing::TestWithParam<Hostile> {
 protected:
  HostileContent() {
    registerAllTypes();
    app::registerAppTypes();
    engine::log::setEcho(false);
    dir = gwtest::ownTempDir(std::string("gw_hostile_") + GetParam().name);
    // Clears what an interrupted run left behind; the copy below has no overwrite option and would
    // throw on a file that already exists.
    fs::remove_all(dir);
    const char* shipped = std::getenv("GW_CONTENT_DIR");
    fs::copy(shipped ? shipped : "content", dir, fs::copy_options::recursive);
    // Others may enter and list the folder because the check runs as a player, who may not be the
    // folder's owner.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  }
  ~HostileContent() override {
    engine::DataAssets::clear();
    std::error_code ec;
    // Reopens the folder that UnreadableFolder shut, or remove_all could fail on it. The other
    // cases have no such folder, and the error code swallows that failure.
    fs::permissions(dir / "assets/shut", fs::perms::owner_all, ec);
    fs::remove_all(dir);
  }
  fs::path dir;
};

// Every problem --check-content lists and what loading Level1 reports, seen as a player (root reads
// folders that a player may not).
std::vector<std::string> checkAndLoad(const fs::path& dir) {
  // The findings leave asPlayer as one string, a line for each, and are split again below. The
  // prefixes "check " and "load " keep the two sources apart.
  const std::string seen = gwtest::asPlayer([&] {
    std::string out;
    for (const std::string& e : engine::checkContent(dir)) out += "check " + e + "\n";
    engine::ContentLibrary library(dir);
    std::vector<std::string> errors = library.projectErrors();
    // A project with errors is not loaded any further, so its "load " lines are the project errors
    // alone. The "loaded" line appears only when loadScene returns true.
    if (errors.empty() && library.loadScene("Level1", errors)) out += "load Level1 loaded\n";
    for (const std::string& e : errors) out += "load " + e + "\n";
    return out;
  });
  std::vector<std::string> lines;
  // Each finding ends in a newline, so the search stops after the last one and an empty string
  // gives no lines. A message with a newline inside would become two entries, the second without a
  // prefix.
  for (size_t at = 0, end; (end = seen.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(seen.substr(at, end - at));
  return lines;
}

TEST(ShippedContent, ChecksCleanAndLoads) {
  registerAllTypes();
  app::registerAppTypes();
  const char* shipped = std::getenv("GW_CONTENT_DIR");
  // Reads the shipped folder in place, as nothing here edits it.
  const auto lines = checkAndLoad(shipped ? shipped : "content");
  engine::DataAssets::clear();
  // Equality with a single entry also proves that the check listed nothing.
  EXPECT_EQ(lines, std::vector<std::string>{"load Level1 loaded"});
}

TEST_P(HostileContent, IsRefusedByTheCheckAndByLoading) {
  GetParam().edit(dir);
  const auto lines = checkAndLoad(dir);
  using ::testing::AllOf;
  using ::testing::StartsWith;
  // Contains allows further lines, since one bad value may lead to several errors, but the check
  // and the load must each give the expected one.
  EXPECT_THAT(lines, ::testing::Contains(AllOf(StartsWith("check "), HasSubstr(GetParam().message))));
  EXPECT_THAT(lines, ::testing::Contains(AllOf(StartsWith("load "), HasSubstr(GetParam().message))));
  EXPECT_THAT(lines, ::testing::Not(::testing::Contains("load Level1 loaded")));
  // Keeps a huge value in the content from flooding the output; the failure text itself is cut to
  // 200 characters for the same reason.
  for (const std::string& line : lines) EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
}

INSTANTIATE_TEST_SUITE_P(Content, HostileContent, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

const fs::path kRifleShot = "audio/weapons/RifleShot.wav";
// The start shared by most messages below. It must stay above kBadSounds, whose initializers read
// it: globals in one file are set up in the order they are written.
const std::string kRifleClip = "audio/weapons/RifleShot.json: AudioClip.file \"audio/weapons/RifleShot.wav\": ";

// Unlike in the first table, each message here is the complete line after "check ". In Stale the
// sound file is untouched and only the clip's length moves to 2, so the two disagree.
const Hostile kBadSounds[] = {
    {"Missing", [](const fs::path& d) { fs::remove(d / kRifleShot); }, kRifleClip + "no such file"},
    {"Cut", [](const fs::path& d) { fs::resize_file(d / kRifleShot, 1000); }, kRifleClip + "truncated data chunk"},
    {"NotSound", [](const fs::path& d) { std::ofstream(d / kRifleShot) << "{}"; }, kRifleClip + "not a WAVE file"},
    {"Stale", [](const fs::path& d) { setRifleShot(d, "length", 2); },
     kRifleClip + "plays 0.45 s, but the clip's length is 2.00 s"},
    {"OutsideTheContent", [](const fs::path& d) { setRifleShot(d, "file", "../../RifleShot.wav"); },
     "audio/weapons/RifleShot.json: AudioClip.file \"../../RifleShot.wav\": must be a path inside the content "
     "folder"},
};

// A suite of its own, so that these cases run only the test below; added to HostileContent they
// would also run the one that expects loading to fail.
class BadSoundFile : public HostileContent {};

TEST_P(BadSoundFile, IsNamedByTheCheckWhileTheLevelStillLoads) {
  GetParam().edit(dir);
  const auto lines = checkAndLoad(dir);
  // ElementsAre asks for exactly these two lines in this order: one finding from the check and no
  // error from loading.
  EXPECT_THAT(lines, ::testing::ElementsAre("check " + GetParam().message, "load Level1 loaded"));
}

INSTANTIATE_TEST_SUITE_P(Content, BadSoundFile, ::testing::ValuesIn(kBadSounds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
