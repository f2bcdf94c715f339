/*
 * Runs whole sessions on two tiny scenes written to a temporary folder, and checks how runs are
 * recorded, replayed, limited, refused and reported. The fixture registers the component types and
 * writes the content; options() points a run at that content, and play() takes a session through
 * start, frame and finish. Walker and Climber are the components those scenes use: one turns input
 * into a position, the other raises the stored progress. The test of failed saving goes through
 * app::runHeadless and app::run instead, to see the exit status as well.
 */
#include "app/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/run.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/persist/preference_store.h"
#include "game/game_types.h"
#include "support/as_player.h"

// Walks its object over the ground as the controller's direction says (a stand-in for the player's
// movement that makes a run's end state depend on every frame of its input).
class Walker : public engine::Component {
 public:
  GW_REFLECT(Walker);
  float speed = 2;
  // The stick's y becomes z, so pushing it forward walks along the ground. Multiplying by the
  // frame time makes the position depend on each recorded dt as well as on the direction.
  void frame() override {
    const engine::ControllerDevice& d = engine::Runtime::current().service<engine::Input>().activeDevice();
    transform().translate(engine::Vec3(d.direction.x, 0, d.direction.y) * speed * engine::deltaTime(),
                          engine::Space::World);
  }
};

// Arena.json gives the Walker no fields, so its speed stays at 2.
GW_DEFINE_TYPE(Walker) { t.field("speed", &Walker::speed); }

// Reaches level 3 at once, as a won level does.
class Climber : public engine::Component {
 public:
  GW_REFLECT(Climber);
  // Writes to the current preferences as soon as the scene runs, so even a run of three frames has
  // progress to save.
  void firstFrame() override { engine::preferences().setInt("levelReached", 3); }
};

GW_DEFINE_TYPE(Climber) {}

namespace {

namespace fs = std::filesystem;

class SessionTest : public ::testing::Test {
 protected:
  // The types are registered before a test can load a scene that names them. The folder is emptied
  // and its subfolders made before the first write, because an output stream does not create
  // folders.
  SessionTest() {
    registerAllTypes();
    engine::registerType<Walker>();
    engine::registerType<Climber>();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = fs::temp_directory_path() / ("gw_session_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    write("content/project.json", R"({"scenes": ["Arena", "Climb"], "tags": ["Player", "Enemy", "MainCamera"]})");
    write("content/scenes/Climb.json", R"({"objects": [{"name": "Level", "components": [{"type": "Climber"}]}]})");
    // The zombie stands at z = 30 and the player starts without a position of its own, which gives
    // the bot a target straight ahead along z.
    write("content/scenes/Arena.json", R"({"objects": [
      {"name": "Player", "tag": "Player", "components": [{"type": "Walker"}],
       "children": [{"name": "Eye", "tag": "MainCamera", "transform": {"position": [0, 1.6, 0]},
                     "components": [{"type": "Camera"}]}]},
      {"name": "Zombie", "tag": "Enemy", "transform": {"position": [3, 1, 30]},
       "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]}
    ]})");
  }
  ~SessionTest() override { fs::remove_all(dir); }

  void write(const std::string& file, const std::string& text) { std::ofstream(dir / file) << text; }

  // A headless run of Arena without limits; a test adds its own frames, seconds, seed or files.
  app::Options options() const {
    app::Options o;
    o.headless = true;
    o.scene = "Arena";
    o.contentDir = (dir / "content").string();
    o.dataDir = (dir / "data").string();
    return o;
  }

  // A summary line without its guns: a test process holds the gun descriptions of every content its
  // tests loaded, so what it owns depends on which tests ran before.
  static std::string withoutGuns(const std::string& line) {
    // The pattern takes the comma in front of "guns" along with the list, so the rest stays a
    // well-formed line. It ends at the first closing bracket, so it relies on gun names having
    // none.
    return std::regex_replace(line, std::regex(R"(,"guns":\[[^\]]*\])"), "");
  }

  // Plays a run to its end; the player's final position and the summary line (without its guns).
  std::pair<engine::Vec3, std::string> play(const app::Options& o) {
    // The caller must set a limit or a recording to replay, as the loop runs until the session
    // itself says that it is over.
    app::Session s(o);
    std::string error;
    EXPECT_TRUE(s.start(nullptr, error)) << error;
    while (!s.over()) s.frame(s.nextFrameTime(0));
    // Copied while the session still holds its scene; a reference would not outlive the session,
    // which ends with this function.
    const engine::Vec3 at = engine::findObject("Player")->transform().position();
    EXPECT_TRUE(s.finish(error)) << error;
    return {at, withoutGuns(app::summaryLine(s.summary()))};
  }

  fs::path dir;
};

// 150 frames at 1/50 s make 3 s, in which a Walker at speed 2 can cover about 6 units with the
// stick fully pushed; more than 2 along z shows that the bot really steered. Without that check,
// two runs standing still would also compare equal.
TEST_F(SessionTest, ARecordedRunReplaysExactly) {
  app::Options rec = options();
  rec.autoplay = true;
  rec.frames = 150;
  rec.fixedDt = 1.0f / 50;
  rec.seed = 7;
  rec.record = (dir / "run.jsonl").string();
  const auto [recorded, recordedLine] = play(rec);
  EXPECT_GT(recorded.z, 2.0f) << "the bot walked towards the zombie";

  app::Options replay = options();
  replay.scene.clear();  // the recording names its scene and seed
  replay.input = rec.record;
  const auto [replayed, replayedLine] = play(replay);
  EXPECT_EQ(replayedLine, recordedLine);
  EXPECT_EQ(replayed, recorded) << "every frame played again bit for bit";
}

// One case stops by frames and the other by time, with the other limit unset. Ten frames of 1/60 s
// are 0.1667 s, printed as 0.167, and 0.5 s at steps of 0.1 s ends after 5 frames.
TEST_F(SessionTest, LimitsEndTheRun) {
  const struct {
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    float dt;
    const char* summary;
  } cases[] = {
      {10, std::nullopt, 1.0f / 60,
       R"({"scene":"Arena","frames":10,"seconds":0.167,"kills":0,"score":0,"coins":0,"coinsPaid":0,"gold":0,"levelReached":1,"outcome":"running","levels":{}})"},
      {std::nullopt, 0.5, 0.1f,
       R"({"scene":"Arena","frames":5,"seconds":0.5,"kills":0,"score":0,"coins":0,"coinsPaid":0,"gold":0,"levelReached":1,"outcome":"running","levels":{}})"},
  };
  for (const auto& c : cases) {
    app::Options o = options();
    o.frames = c.frames;
    o.seconds = c.seconds;
    o.fixedDt = c.dt;
    EXPECT_EQ(play(o).second, c.summary);
  }
}

// The start must fail with a message that names the problem. In the third case the recording holds
// seed 9 while the options ask for 1, and the message tells which seed fits.
TEST_F(SessionTest, BadStartsSayWhy) {
  write("other-seed.jsonl", R"({"format":"gravewatch-input","version":1,"scene":"Arena","seed":9})");
  const struct {
    const char* scene;
    const char* input;
    std::optional<uint64_t> seed;
    const char* expected;
    // The default lets the rows without a bot leave this member out.
    const char* until = "";  // the bot from the start-up scene, until this level
  } cases[] = {
      {"Nowhere", "", std::nullopt, "no scene \"Nowhere\""},
      {"Arena", "missing.jsonl", std::nullopt, "cannot open"},
      {"Arena", "other-seed.jsonl", 1, "--seed 9"},
      {"", "", std::nullopt, "--until Arena: no such level", "Arena"},
      {"", "", std::nullopt, "--until Level9: no such level", "Level9"},
  };
  for (const auto& c : cases) {
    app::Options o = options();
    o.scene = c.scene;
    if (*c.input) o.input = (dir / c.input).string();
    o.seed = c.seed;
    o.until = c.until;
    // Only the rows that name a level to stop at turn the bot on.
    o.autoplay = *c.until != 0;
    app::Session s(o);
    std::string error;
    EXPECT_FALSE(s.start(nullptr, error)) << c.scene;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// The summary line of a run that reached level 3, and the exit status of the same run, played by a
// player with the data folder as `prepare` leaves it.
TEST_F(SessionTest, TheSummaryTellsWhatTheStoreHoldsWhenSavingFails) {
  // The run reaches level 3 in all three cases, but the summary must report what the store really
  // holds: 3 when saved, 2 when the old value could not be replaced, and 1 when there is no store.
  // A failed save also adds "saved":false and turns the exit status into 1.
  const struct {
    const char* name;
    void (*prepare)(const fs::path& data);
    const char* ending;
    int status;
  } cases[] = {
      {"a store that saves", [](const fs::path&) {}, R"("levelReached":3,"outcome":"running","levels":{}})", 0},
      {"a read-only store holding level 2",
       [](const fs::path& data) {
         engine::PreferenceStore s(data / "preferences.sqlite3");
         s.setInt("levelReached", 2);
         ASSERT_TRUE(s.save());
         // The store has to be saved before its permissions are cut. The file becomes read-only,
         // and the folder then lets others list and enter it but not create files in it.
         fs::permissions(data / "preferences.sqlite3", fs::perms::owner_read | fs::perms::others_read);
         fs::permissions(data, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
       },
       R"("levelReached":2,"outcome":"running","levels":{},"saved":false})", 1},
      {"a data folder that is a file",
       [](const fs::path& data) {
         // A plain file takes the folder's place, so no store can be created under that path.
         fs::remove_all(data);
         std::ofstream(data) << "not a folder";
       },
       R"("levelReached":1,"outcome":"running","levels":{},"saved":false})", 1},
  };
  for (const auto& c : cases) {
    const fs::path data = dir / "data";
    // Works for a folder as well as for the plain file, so the cases do not depend on their order.
    fs::remove_all(data);
    fs::create_directories(data);
    fs::permissions(data, fs::perms::all);  // the player's own folder
    c.prepare(data);
    app::Options o = options();
    o.scene = "Climb";
    o.frames = 3;
    // Only a string comes back, so it carries either the start error or the summary line followed
    // by the exit status of a second run with the same options. An error text would not match the
    // expected ending and is printed by the check.
    const std::string seen = gwtest::asPlayer([&] {
      engine::log::setEcho(false);
      app::RunSummary summary;
      std::string error;
      if (!app::runHeadless(o, summary, error)) return error;
      return withoutGuns(app::summaryLine(summary)) + "\n" + std::to_string(app::run(o));
    });
    EXPECT_TRUE(seen.ends_with(std::string(c.ending) + "\n" + std::to_string(c.status))) << c.name << ": " << seen;
  }
}

}  // namespace
