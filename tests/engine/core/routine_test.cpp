// Timed routines: synchronous start, waits, ownership and ending; calls by name; the main-thread
// queue; time scale 0.
#include <string>
#include <thread>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "support/engine_test.h"

namespace {

using engine::Routine;
using engine::SceneObject;

// Coroutines and a Host component write what they did, stamped with the frame number, into this
// shared list; the tests start routines through a host, step the runtime and check what was logged
// and when. Host logs frame() and afterFrame(), which serve as marks for where in a frame a
// routine resumed. The list is global, so the fixture empties it for each test, and some tests
// empty it again after a first frame to drop the host's own entries.
std::vector<std::string> trace;

std::string at(const std::string& what) { return what + "@" + std::to_string(engine::frameCount()); }

struct Host : engine::Component {
  GW_REFLECT(Host);
  int calls = 0;
  void frame() override { trace.push_back(at("frame")); }
  void afterFrame() override { trace.push_back(at("after")); }
  void Ping() {
    ++calls;
    trace.push_back(at("ping"));
  }
};
// invoke() and its relatives take the method as a string, so Ping must be registered under that
// name to be called.
GW_DEFINE_TYPE(Host) { t.method("Ping", &Host::Ping); }

Routine waitsSeconds(float s) {
  trace.push_back(at("start"));
  co_await engine::seconds(s);
  trace.push_back(at("resumed"));
}

Routine waitsFrameThenEnd() {
  co_await engine::nextFrame();
  trace.push_back(at("next"));
  co_await engine::endOfFrame();
  trace.push_back(at("end"));
}

Routine child() {
  trace.push_back(at("child"));
  co_await engine::nextFrame();
  trace.push_back(at("child-done"));
}
// Waiting on another routine starts it at once, and the wait ends in the same frame in which the
// child finishes.
Routine parent() {
  co_await child();
  trace.push_back(at("parent-done"));
}

class Routines : public gwtest::EngineTest {
 protected:
  Routines() { trace.clear(); }
};

TEST_F(Routines, StartRunsToTheFirstWaitAndResumesAfterPerFrameHooks) {
  auto& host = SceneObject::create("H").addComponent<Host>();
  frames(1);
  trace.clear();
  host.startRoutine(waitsSeconds(0));
  EXPECT_EQ(trace, std::vector<std::string>{"start@1"});
  frames(1);
  // A zero-second wait resumes in the next frame, after its per-frame hooks and before after-frame.
  EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "frame@2", "resumed@2", "after@2"}));
}

TEST_F(Routines, WaitsTable) {
  struct Case {
    float wait;
    float dt;
    uint64_t resumedFrame;
  };
  // Started after frame 1; resumes in the first frame at which the time has passed.
  for (const Case c : {Case{0.1f, 0.05f, 3}, Case{0.1f, 0.04f, 4}, Case{0.5f, 0.1f, 6}, Case{0.0f, 0.5f, 2}}) {
    // A fresh runtime per case starts the clock and frame count from zero, as the expected frames
    // assume. With 0.1 s at 0.04 s a frame, the routine starts at 0.04 and is due at 0.14; frames
    // 2 and 3 reach 0.08 and 0.12, so frame 4 at 0.16 resumes it.
    engine::Runtime local;
    trace.clear();
    local.frame(c.dt);
    SceneObject::create("H").addComponent<Host>().startRoutine(waitsSeconds(c.wait));
    for (int i = 0; i < 10; ++i) local.frame(c.dt);
    auto resumed = std::find_if(trace.begin(), trace.end(), [](auto& s) { return s.rfind("resumed", 0) == 0; });
    ASSERT_NE(resumed, trace.end());
    EXPECT_EQ(*resumed, "resumed@" + std::to_string(c.resumedFrame)) << c.wait << " s at " << c.dt;
  }
}

TEST_F(Routines, NextFrameEndOfFrameAndNestedRoutines) {
  auto& host = SceneObject::create("H").addComponent<Host>();
  frames(1);
  trace.clear();
  host.startRoutine(waitsFrameThenEnd());
  host.startRoutine(parent());
  frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"child@1", "frame@2", "next@2", "child-done@2", "parent-done@2", "after@2",
                                             "end@2", "frame@3", "after@3"}));
}

TEST_F(Routines, RoutinesBelongToTheStartersObjectAndEndWithIt) {
  auto& enemy = SceneObject::create("Enemy");
  auto& host = enemy.addComponent<Host>();
  host.startRoutine(waitsSeconds(0.1f));
  EXPECT_EQ(rt.scheduler().liveRoutines(), 1u);
  host.setEnabled(false);  // disabling the component does not stop its routines
  frames(1);
  EXPECT_EQ(rt.scheduler().liveRoutines(), 1u);
  enemy.setActive(false);  // deactivating the object does
  EXPECT_EQ(rt.scheduler().liveRoutines(), 0u);
  enemy.setActive(true);
  host.setEnabled(true);
  host.startRoutine(waitsSeconds(5));
  // destroy() is deferred to the end of the frame, so one frame must pass before the count drops.
  engine::destroy(enemy);
  frames(1);
  EXPECT_EQ(rt.scheduler().liveRoutines(), 0u);
  // A routine cannot start on an inactive object.
  auto& sleeper = SceneObject::create("S");
  auto& h2 = sleeper.addComponent<Host>();
  sleeper.setActive(false);
  h2.startRoutine(waitsSeconds(0));
  EXPECT_EQ(rt.scheduler().liveRoutines(), 0u);
  EXPECT_EQ(engine::log::count("a routine cannot start on the inactive object S"), 1);
}

TEST_F(Routines, SceneSwitchEndsRoutinesAndCallsOfTheOldScene) {
  auto& host = SceneObject::create("H").addComponent<Host>();
  host.startRoutine(waitsSeconds(1));
  host.invokeRepeating("Ping", 0, 0.1f);
  rt.switchScene(std::make_unique<engine::Scene>("Next"));
  // Checked before any frame runs: the switch itself ends the routine. host belonged to the old
  // scene, so what follows reads the trace instead of host.calls.
  EXPECT_EQ(rt.scheduler().liveRoutines(), 0u);
  frames(3);
  EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](auto& s) { return s.rfind("ping", 0) == 0; }));
}

TEST_F(Routines, CallsByNameFireOnTimeAndKeepRunningWhileDisabled) {
  auto& host = SceneObject::create("H").addComponent<Host>();
  host.invoke("Ping", 0.1f);
  host.invokeRepeating("Ping", 0, 0.25f);
  host.setEnabled(false);
  runFor(0.5f, 0.05f);
  // Repeating: at 0 (same frame), 0.25 and 0.5; delayed: once at 0.1.
  EXPECT_EQ(host.calls, 4);
  EXPECT_TRUE(host.isInvoking("Ping"));
  host.cancelInvoke("Ping");
  // Without the cancel the repeating call would fire again at 0.75 and 1.0 s within this half
  // second.
  runFor(0.5f, 0.05f);
  EXPECT_EQ(host.calls, 4);
}

TEST_F(Routines, TimeScaleZeroFreezesSecondsAndFixedStepsButNotFrames) {
  struct Stepper : engine::Component {
    int steps = 0;
    void physicsStep() override { ++steps; }
  };
  auto& o = SceneObject::create("H");
  auto& host = o.addComponent<Host>();
  auto& stepper = o.addComponent<Stepper>();
  frames(1, 0.1f);
  const int stepsBefore = stepper.steps;
  EXPECT_EQ(stepsBefore, 5);
  trace.clear();
  engine::setTimeScale(0);
  // The wait is shorter than a single 0.1 s frame, so it would end in frame 2 if time moved. After
  // the scale returns to 1, frame 5 adds 0.1 s and resumes it.
  host.startRoutine(waitsSeconds(0.05f));
  host.startRoutine(waitsFrameThenEnd());
  frames(3, 0.1f);
  EXPECT_EQ(stepper.steps, stepsBefore);
  EXPECT_EQ(engine::deltaTime(), 0.0f);
  // Frame waits go on at time scale 0.
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "next@2"), 1);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "end@2"), 1);
  EXPECT_TRUE(std::none_of(trace.begin(), trace.end(), [](auto& s) { return s.rfind("resumed", 0) == 0; }));
  engine::setTimeScale(1);
  frames(1, 0.1f);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "resumed@5"), 1);
}

TEST_F(Routines, FixedStepsTrailTheFrameClockAndSeeTheFixedStepAsFrameTime) {
  struct Probe : engine::Component {
    std::vector<float> dts;
    void physicsStep() override { dts.push_back(engine::deltaTime()); }
  };
  auto& probe = SceneObject::create("P").addComponent<Probe>();
  for (float dt : {0.016f, 0.033f, 0.05f, 0.007f}) {
    rt.frame(dt);
    // After each frame the fixed clock is behind by less than one step. The frame times add up to
    // 0.016, 0.049, 0.099 and 0.106, giving 0, 2, 4 and 5 steps in total. The small slack allows
    // for rounding.
    EXPECT_LE(rt.clock().fixedTime, rt.clock().time + 1e-9);
    EXPECT_LT(rt.clock().time, rt.clock().fixedTime + rt.clock().fixedDeltaTime);
  }
  EXPECT_EQ(probe.dts.size(), 5u);  // floor(0.106 / 0.02)
  for (float d : probe.dts) EXPECT_EQ(d, 0.02f);
}

TEST_F(Routines, PostedWorkFromAnotherThreadRunsOnTheMainThreadNextFrame) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  std::thread worker([&] { rt.post([&] { ranOn = std::this_thread::get_id(); }); });
  // Joining first makes the next check certain: the post has happened, and ranOn is still empty
  // because the queue runs only with a frame.
  worker.join();
  EXPECT_EQ(ranOn, std::thread::id());
  frames(1);
  EXPECT_EQ(ranOn, mainThread);
}

}  // namespace
