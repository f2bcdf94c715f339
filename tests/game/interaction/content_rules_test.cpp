// What the content check refuses in an interaction level: doors without their sounds, and more keys
// than a door reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/library.h"
#include "engine/persist/data_asset.h"
#include "game/game_types.h"
#include "support/engine_test.h"

namespace {

using ::testing::HasSubstr;

// Writes a tiny project to a temporary folder, runs the content check on it and compares the
// problems it reports. The helpers build the level's JSON as text, so a test can leave out exactly
// the part whose absence should be noticed. Types must be registered before the check, since the
// level refers to components by name.
class ContentRules : public ::testing::Test {
 protected:
  ContentRules() {
    registerAllTypes();
    // Clears what an interrupted run may have left, so stale files cannot add problems of their
    // own.
    std::filesystem::remove_all(dir);
    write("project.json", R"({"scenes": ["Level"]})");
    write("audio/Open.json", R"({"type": "AudioClip"})");
    write("audio/Close.json", R"({"type": "AudioClip"})");
  }
  ~ContentRules() override {
    engine::DataAssets::clear();
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& relative, const std::string& text) {
    const auto file = dir / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the check reads it. Writing the same path again replaces the old contents.
    std::ofstream(file) << text;
  }
  // A door with the audio source, open sound and close sound it is given.
  static std::string door(const std::string& name, bool source, bool open, bool close) {
    std::string fields;
    if (open) fields += R"("OpenSound": "Open")";
    // The comma is added only after an OpenSound field, which keeps the JSON valid for a door with
    // just a CloseSound.
    if (close) fields += std::string(fields.empty() ? "" : ", ") + R"("CloseSound": "Close")";
    return R"({"name": ")" + name + R"(", "components": [)" + (source ? R"({"type": "AudioSource"}, )" : "") +
           R"({"type": "GeneralInteractable", "fields": {)" + fields + "}}]}";
  }
  // The objects get different names but the same key code, so the limit is tested against the
  // number of keys and not of distinct codes.
  static std::string keys(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      out += std::string(i ? ", " : "") + R"({"name": "Key)" + std::to_string(i) +
             R"(", "components": [{"type": "Tessik.Key", "fields": {"KeyCode": "K"}}]})";
    }
    return out;
  }
  void scene(const std::string& objects) { write("scenes/Level.json", R"({"objects": [)" + objects + "]}"); }

  // Initialised before the constructor's body runs, which already needs the path.
  std::filesystem::path dir = gwtest::ownTempDir("content_rules");
};

TEST_F(ContentRules, EveryDoorNeedsItsAudioSourceAndBothSounds) {
  scene(door("Whole", true, true, true) + ", " + door("Mute", false, true, true) + ", " +
        R"({"name": "Frame", "children": [)" + door("NoClose", true, true, false) + "]}, " +
        door("Bare", false, false, false));
  const auto problems = engine::checkContent(dir);
  EXPECT_THAT(problems, testing::Contains(HasSubstr("scenes/Level.json: Mute: GeneralInteractable: a door needs its "
                                                    "audio source, OpenSound and CloseSound, or it breaks after one "
                                                    "swing (missing: an audio source)")));
  EXPECT_THAT(problems, testing::Contains(HasSubstr("Frame/NoClose: GeneralInteractable:")));
  EXPECT_THAT(problems, testing::Contains(HasSubstr("(missing: an audio source, OpenSound, CloseSound)")));
  // Whole passes; Mute, NoClose and Bare report one problem each. Bare lacks three things yet
  // still counts once, and NoClose is found although it is nested under Frame.
  EXPECT_EQ(problems.size(), 3u);
}

TEST_F(ContentRules, ALevelHoldsAtMostFiveKeys) {
  scene(keys(5));
  EXPECT_THAT(engine::checkContent(dir), testing::IsEmpty());
  // Replaces the level of the first half, so the sixth key is the one difference between an empty
  // list and a single problem.
  scene(keys(6));
  EXPECT_THAT(engine::checkContent(dir),
              testing::ElementsAre(HasSubstr("scenes/Level.json: 6 keys (Tessik.Key): a door reads only the first 5 "
                                             "keys picked up, so a level holds at most 5")));
}

}  // namespace
