#include "app/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "app/run.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "game/game_types.h"

// Walks its object over the ground as the controller's direction says (a stand-in for the player's
// movement that makes a run's end state depend on every frame of its input).
class Walker : public engine::Component {
 public:
  GW_REFLECT(Walker);
  float speed = 2;
  void frame() override {
    const engine::ControllerDevice& d = engine::Runtime::current().service<engine::Input>().activeDevice();
    transform().translate(engine::Vec3(d.direction.x, 0, d.direction.y) * speed * engine::deltaTime(),
                          engine::Space::World);
  }
};

GW_DEFINE_TYPE(Walker) { t.field("speed", &Walker::speed); }

namespace {

namespace fs = std::filesystem;

class SessionTest : public ::testing::Test {
 protected:
  SessionTest() {
    registerAllTypes();
    engine::registerType<Walker>();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = fs::temp_directory_path() / ("gw_session_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "content" / "scenes");
    write("content/project.json", R"({"scenes": ["Arena"], "tags": ["Player", "Enemy", "MainCamera"]})");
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

  app::Options options() const {
    app::Options o;
    o.headless = true;
    o.scene = "Arena";
    o.contentDir = (dir / "content").string();
    o.dataDir = (dir / "data").string();
    return o;
  }

  // Plays a run to its end; the player's final position and the summary line (without its guns: the
  // test process holds the gun descriptions of other tests' content).
  std::pair<engine::Vec3, std::string> play(const app::Options& o) {
    app::Session s(o);
    std::string error;
    EXPECT_TRUE(s.start(nullptr, error)) << error;
    while (!s.over()) s.frame(s.nextFrameTime(0));
    const engine::Vec3 at = engine::findObject("Player")->transform().position();
    const std::string line = std::regex_replace(app::summaryLine(s.summary()), std::regex(R"(,"guns":\[[^\]]*\])"), "");
    EXPECT_TRUE(s.finish(error)) << error;
    return {at, line};
  }

  fs::path dir;
};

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

TEST_F(SessionTest, LimitsEndTheRun) {
  const struct {
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    float dt;
    const char* summary;
  } cases[] = {
      {10, std::nullopt, 1.0f / 60,
       R"({"scene":"Arena","frames":10,"seconds":0.167,"kills":0,"score":0,"coins":0,"coinsPaid":0,"gold":0,"levelReached":1,"outcome":"running"})"},
      {std::nullopt, 0.5, 0.1f,
       R"({"scene":"Arena","frames":5,"seconds":0.5,"kills":0,"score":0,"coins":0,"coinsPaid":0,"gold":0,"levelReached":1,"outcome":"running"})"},
  };
  for (const auto& c : cases) {
    app::Options o = options();
    o.frames = c.frames;
    o.seconds = c.seconds;
    o.fixedDt = c.dt;
    EXPECT_EQ(play(o).second, c.summary);
  }
}

TEST_F(SessionTest, BadStartsSayWhy) {
  write("other-seed.jsonl", R"({"format":"gravewatch-input","version":1,"scene":"Arena","seed":9})");
  const struct {
    const char* scene;
    const char* input;
    std::optional<uint64_t> seed;
    const char* expected;
  } cases[] = {
      {"Nowhere", "", std::nullopt, "no scene \"Nowhere\""},
      {"Arena", "missing.jsonl", std::nullopt, "cannot open"},
      {"Arena", "other-seed.jsonl", 1, "--seed 9"},
  };
  for (const auto& c : cases) {
    app::Options o = options();
    o.scene = c.scene;
    if (*c.input) o.input = (dir / c.input).string();
    o.seed = c.seed;
    app::Session s(o);
    std::string error;
    EXPECT_FALSE(s.start(nullptr, error)) << c.scene;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
