// The scene manager: when the switch happens, what it deactivates and destroys, what survives, and
// what an unknown or broken scene does.
#include "engine/content/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content_fixtures.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace {

using contenttest::Probe;
using contenttest::trace;
using ::testing::HasSubstr;

// Asks for a scene from its per-frame hook and then logs its own frames and routine steps.
struct Loader : engine::Component {
  GW_REFLECT(Loader);
  std::string next;
  bool async = false;
  std::shared_ptr<const engine::SceneLoad> load;
  void frame() override {
    trace.push_back("frame " + next);
    // An empty name means there is nothing to ask for, and a load handle means an asynchronous
    // request was already made. Without the second test a new load would be requested each frame.
    if (next.empty() || load) return;
    auto& sm = engine::Runtime::current().service<engine::SceneManager>();
    if (async) {
      load = sm.loadSceneAsync(next);
    } else {
      sm.loadScene(next);
      // Makes the request happen once. From the next frame on the component logs "frame " with
      // nothing after it, which the tests rely on.
      next.clear();
    }
  }
};
GW_DEFINE_TYPE(Loader) {
  t.field("next", &Loader::next);
  t.field("async", &Loader::async);
}

struct Ticker : engine::Component {
  GW_REFLECT(Ticker);
  std::string label;
  void firstFrame() override { startRoutine(tick()); }
  // Waits before it logs, so starting the routine adds no line; each later resume adds one. It
  // reads label through the component and so must not be resumed after the component is destroyed.
  engine::Routine tick() {
    for (;;) {
      co_await engine::nextFrame();
      trace.push_back(label + ".tick");
    }
  }
};
GW_DEFINE_TYPE(Ticker) { t.field("label", &Ticker::label); }

// Asks for the next scene as soon as it becomes active, like a start-up scene that moves on.
struct AskOnActivate : engine::Component {
  GW_REFLECT(AskOnActivate);
  std::string next;
  void activated() override { engine::Runtime::current().service<engine::SceneManager>().loadScene(next); }
};
GW_DEFINE_TYPE(AskOnActivate) { t.field("next", &AskOnActivate::next); }

class Scenes : public contenttest::ContentDir {
 protected:
  Scenes() {
    engine::registerType<Loader>();
    engine::registerType<Ticker>();
    engine::registerType<AskOnActivate>();
    // "Broken" is listed so that asking for it gets past the check of the name and fails on the
    // file's contents instead.
    project(R"(["Start", "Next", "Broken"])");
    write("scenes/Start.json", R"({"objects": [
      {"name": "Old", "components": [{"type": "Probe", "fields": {"label": "old"}}, {"type": "Ticker", "fields": {"label": "old"}}]},
      {"name": "Keeper", "components": [{"type": "Probe", "fields": {"label": "keeper"}}, {"type": "Ticker", "fields": {"label": "keeper"}}]}
    ]})");
    write("scenes/Next.json",
          R"({"objects": [{"name": "New", "components": [{"type": "Probe", "fields": {"label": "new"}}]}]})");
    write("scenes/Broken.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"count": "x"}}]}]})");
    // open() replaces the fixture's library and destroys the old one. A test that rewrites scene
    // files therefore has to call setLibrary(open()) again before it loads.
    manager().setLibrary(open());
  }
  engine::SceneManager& manager() { return rt.service<engine::SceneManager>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.frame(1.0f / 60);
  }
  // The loader sits in the kept scene, so that it goes on asking across the switch.
  Loader& addLoader(const std::string& next, bool async = false) {
    auto& o = engine::SceneObject::create("Loader");
    o.keepAcrossScenes();
    auto& l = o.addComponent<Loader>();
    // Setting the fields after addComponent is soon enough, because frame() first reads them when
    // the next frame runs.
    l.next = next;
    l.async = async;
    return l;
  }
  // Destroyed before the ContentDir destructor runs, so the runtime goes while the library and the
  // data assets still exist.
  engine::Runtime rt;
};

TEST_F(Scenes, LoadingOutsideAFrameSwitchesAtOnce) {
  EXPECT_TRUE(manager().loadScene("Start"));
  EXPECT_EQ(manager().activeSceneName(), "Start");
  EXPECT_TRUE(engine::findObject("Old"));
  EXPECT_EQ(trace, (std::vector<std::string>{"old.activated", "keeper.activated"}));
}

TEST_F(Scenes, TheSwitchComesAtTheEndOfTheFrameThatAsked) {
  ASSERT_TRUE(manager().loadScene("Start"));
  engine::findObject("Keeper")->keepAcrossScenes();
  // Lets the Tickers run firstFrame and start their routines, so that both are waiting when the
  // frame under test begins.
  frames(1);
  addLoader("Next");
  trace.clear();
  frames(1);  // the loader asks in this frame's per-frame hooks
  EXPECT_EQ(manager().activeSceneName(), "Next");
  // The frame finished (the routines resumed), then the old scene was deactivated before the new one started.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"frame Next", "old.tick", "keeper.tick", "old.deactivated", "new.activated"}));
  EXPECT_FALSE(engine::findObject("Old"));
  ASSERT_TRUE(engine::findObject("Keeper"));
  trace.clear();
  frames(1);
  // The kept object's routine goes on; the destroyed object's routine is gone.
  EXPECT_EQ(trace, (std::vector<std::string>{"frame ", "keeper.tick"}));
}

TEST_F(Scenes, ASceneThatAsksWhileItStartsSwitchesAtTheEndOfTheFirstFrame) {
  write("scenes/Start.json",
        R"({"objects": [{"name": "Gate", "components": [{"type": "AskOnActivate", "fields": {"next": "Next"}}]}]})");
  manager().setLibrary(open());
  // This load is outside a frame and takes effect at once, yet the request that Gate makes while
  // it is activated must not switch in the middle of it. Start is still active afterwards, and the
  // next frame's end brings Next.
  ASSERT_TRUE(manager().loadScene("Start"));
  EXPECT_EQ(manager().activeSceneName(), "Start");
  frames(1);
  EXPECT_EQ(manager().activeSceneName(), "Next");
}

TEST_F(Scenes, AsynchronousLoadsHoldAtNineTenthsUntilTheSwitch) {
  ASSERT_TRUE(manager().loadScene("Start"));
  // The reference stays valid through the switch because addLoader marks the object as kept.
  Loader& loader = addLoader("Next", true);
  frames(1);
  ASSERT_TRUE(loader.load);
  EXPECT_EQ(loader.load->progress(), 0.9f);
  EXPECT_FALSE(loader.load->isDone());
  EXPECT_EQ(manager().activeSceneName(), "Start");
  // An asynchronous load switches one frame later than loadScene would: the first frame only makes
  // the request, and this one completes it.
  frames(1);
  EXPECT_TRUE(loader.load->isDone());
  EXPECT_EQ(loader.load->progress(), 1.0f);
  EXPECT_EQ(manager().activeSceneName(), "Next");
}

TEST_F(Scenes, AnUnknownSceneIsAnErrorAndTheSceneGoesOn) {
  ASSERT_TRUE(manager().loadScene("Start"));
  engine::log::clearCaptured();
  EXPECT_FALSE(manager().loadScene("Level9"));
  // Even for an unknown name the caller gets a handle it can ask, already marked as failed, and
  // not a null pointer.
  auto async = manager().loadSceneAsync("Level9");
  EXPECT_TRUE(async->failed());
  // Gives a switch left pending by mistake two frames in which to show itself.
  frames(2);
  EXPECT_EQ(manager().activeSceneName(), "Start");
  // One message for each of the two requests, so the frames in between repeat nothing.
  ASSERT_EQ(engine::log::captured().size(), 2u);
  EXPECT_THAT(
      engine::log::captured()[0].text,
      HasSubstr("cannot load the scene \"Level9\": it is not in the project's scene list (Start, Next, Broken)"));
}

TEST_F(Scenes, ABrokenSceneIsLoggedAndTheSceneGoesOn) {
  ASSERT_TRUE(manager().loadScene("Start"));
  engine::log::clearCaptured();
  trace.clear();
  addLoader("Broken");
  frames(1);
  EXPECT_EQ(manager().activeSceneName(), "Start");
  EXPECT_TRUE(engine::findObject("Old"));
  // The broken file has to be noticed before the running scene is touched. Finding "Old" is not
  // enough, since it could have been deactivated and left in place.
  EXPECT_THAT(trace, testing::Not(testing::Contains("old.deactivated")));
  // First the error in the file, then the message that the scene is not loaded.
  ASSERT_EQ(engine::log::captured().size(), 2u);
  EXPECT_THAT(engine::log::captured()[0].text,
              HasSubstr("scenes/Broken.json: X: Probe.count: expected a whole number"));
  EXPECT_THAT(engine::log::captured()[1].text, HasSubstr("\"Broken\" has errors and is not loaded"));
}

TEST_F(Scenes, DataAssetsAndTheTimeScaleOutliveTheSwitch) {
  write("assets/Heli.json", R"({"type": "Stock", "fields": {"rockets": 5}})");
  write("scenes/Next.json",
        R"({"objects": [{"name": "New", "components": [{"type": "Probe", "fields": {"stock": "Heli"}}]}]})");
  write("scenes/Start.json",
        R"({"objects": [{"name": "Old", "components": [{"type": "Probe", "fields": {"stock": "Heli"}}]}]})");
  manager().setLibrary(open());
  ASSERT_TRUE(manager().loadScene("Start"));
  auto* stock = engine::findObject("Old")->getComponent<Probe>()->stock;
  ASSERT_TRUE(stock);
  // Differs from the 5 in the file, so an asset read again during the switch would show up as 5.
  stock->rockets = 2;
  engine::setTimeScale(0.5f);
  ASSERT_TRUE(manager().loadScene("Next"));
  // Next names "Heli" on its own and still gets the same instance, with the value changed at run
  // time.
  EXPECT_EQ(engine::findObject("New")->getComponent<Probe>()->stock, stock);
  EXPECT_EQ(stock->rockets, 2);
  EXPECT_EQ(engine::timeScale(), 0.5f);
}

}  // namespace
