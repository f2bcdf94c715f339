// Keys latched per frame, named axes, the controller package and the on-screen control host.
#include "engine/input/input.h"

#include <string>
#include <vector>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_settings.h"
#include "engine/input/on_screen_controls.h"
#include "engine/input/scripted_input.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;

class InputTest : public gwtest::EngineTest {
 protected:
  // The order of the two members matters: in is declared first and so is bound first, and script's
  // initializer already uses it.
  InputTest() : in(rt.service<engine::Input>()), script(in.emplaceSource<engine::ScriptedInput>()) {}
  // The input settings are shared by the whole process. Tests that replace the axes would
  // otherwise change what later tests read.
  ~InputTest() override { engine::inputSettings() = engine::InputSettings::defaults(); }

  engine::Input& in;
  engine::ScriptedInput& script;
};

// What a component saw of one key, in each physics step and in its per-frame hook.
struct KeyWatcher : engine::Component {
  GW_REFLECT(KeyWatcher);
  struct Seen {
    bool down, held, up;
    // Lets whole observations be compared with EXPECT_EQ instead of flag by flag.
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  std::vector<Seen> steps, frames;
  // Reads the three flags in one place, so that the physics hook and the frame hook ask exactly
  // the same question and their records can be compared.
  Seen look() const {
    auto& in = engine::Runtime::current().service<engine::Input>();
    return {in.keyDown(KeyCode::E), in.key(KeyCode::E), in.keyUp(KeyCode::E)};
  }
  void physicsStep() override { steps.push_back(look()); }
  void frame() override { frames.push_back(look()); }
};
GW_DEFINE_TYPE(KeyWatcher) {}

// stepsPerFrame follows from the two times: 0.06 / 0.02 gives three physics steps in a frame, and
// a frame of 0.01 against a step of 1.0 gives none.
struct EdgeCase {
  const char* name;
  float dt, fixedStep;
  int stepsPerFrame;
};

class KeyEdges : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

// A press must look the same to every physics step of its frame. If the first step used up the
// edge, the three-step case would see down once and then false.
TEST_P(KeyEdges, AreLatchedForEveryPhysicsStepOfTheFrame) {
  const EdgeCase& c = GetParam();
  rt.clock().fixedDeltaTime = c.fixedStep;
  auto& watcher = engine::SceneObject::create("watcher").addComponent<KeyWatcher>();
  frames(1, c.dt);  // the watcher starts
  // Frames: press, hold, release, idle.
  const std::vector<bool> held = {true, true, false, false};
  // Down is true in the press frame alone and up in the release frame alone; held covers the press
  // frame but not the release frame.
  const std::vector<KeyWatcher::Seen> expected = {
      {true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}};
  for (size_t f = 0; f < held.size(); ++f) {
    script.setKey(KeyCode::E, held[f]);
    // The records are emptied before each frame, so their sizes count the calls of this one frame.
    watcher.steps.clear();
    watcher.frames.clear();
    rt.frame(c.dt);
    ASSERT_EQ(watcher.frames.size(), 1u);
    EXPECT_EQ(watcher.frames[0], expected[f]) << "frame " << f;
    // Asserting the number of steps first gives the loop below its meaning: with no steps it
    // compares nothing.
    ASSERT_EQ(watcher.steps.size(), static_cast<size_t>(c.stepsPerFrame)) << "frame " << f;
    for (const auto& s : watcher.steps) EXPECT_EQ(s, expected[f]) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, KeyEdges,
                         ::testing::Values(EdgeCase{"OneStep", 0.02f, 0.02f, 1},
                                           EdgeCase{"ThreeSteps", 0.06f, 0.02f, 3}, EdgeCase{"NoStep", 0.01f, 1.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// No release is scripted. The key goes up by itself in the second frame, which is also the frame
// that reports keyUp.
TEST_F(InputTest, TapHoldsAKeyForExactlyOneFrame) {
  script.tap(KeyCode::Space);
  rt.frame(0.02f);
  EXPECT_TRUE(in.keyDown(KeyCode::Space));
  rt.frame(0.02f);
  EXPECT_FALSE(in.key(KeyCode::Space));
  EXPECT_TRUE(in.keyUp(KeyCode::Space));
}

// One physical button answers to two names, and both must report the press and the release in the
// same frame. Button numbers start at 0, so button 1 matches Mouse1.
TEST_F(InputTest, MouseButtonsAreAlsoKeyCodes) {
  script.setMouseButton(1, true);
  rt.frame(0.02f);
  EXPECT_TRUE(in.mouseButtonDown(1));
  EXPECT_TRUE(in.keyDown(KeyCode::Mouse1));
  EXPECT_FALSE(in.mouseButton(0));
  script.setMouseButton(1, false);
  rt.frame(0.02f);
  EXPECT_TRUE(in.mouseButtonUp(1));
  EXPECT_TRUE(in.keyUp(KeyCode::Mouse1));
}

// One axis binding driven frame by frame at 0.1 s.
struct RampCase {
  const char* name;
  // Both are rates per second: sensitivity for moving towards the held key, gravity for falling
  // back to zero. A frame of 0.1 s at a rate of 3 moves the value by 0.3.
  float sensitivity, gravity;
  bool snap;
  std::vector<const char*> keys;  // per frame: the keys held, "D" positive, "A" negative
  std::vector<float> raw, smoothed;
};

class SmoothedAxis : public InputTest, public ::testing::WithParamInterface<RampCase> {};

// Feeds the keys of each frame to a single binding and compares both readings: the raw one follows
// the keys at once, the smoothed one ramps.
TEST_P(SmoothedAxis, RampsWithSensitivityAndGravity) {
  const RampCase& c = GetParam();
  engine::AxisBinding b;
  b.name = "Test";
  b.positive = KeyCode::D;
  b.negative = KeyCode::A;
  b.sensitivity = c.sensitivity;
  b.gravity = c.gravity;
  b.snap = c.snap;
  // Replaces the default axes with this one binding; the fixture's destructor brings the defaults
  // back.
  engine::inputSettings().axes = {b};
  for (size_t f = 0; f < c.keys.size(); ++f) {
    const std::string held = c.keys[f];
    // Both keys are set in every frame, so an empty string releases them and "DA" holds the two
    // together.
    script.setKey(KeyCode::D, held.find('D') != std::string::npos);
    script.setKey(KeyCode::A, held.find('A') != std::string::npos);
    rt.frame(0.1f);
    EXPECT_NEAR(in.getAxis("Test"), c.smoothed[f], 1e-5f) << "frame " << f;
    EXPECT_EQ(in.getAxisRaw("Test"), c.raw[f]) << "frame " << f;
  }
}

// The steps traced: 0.9 + 0.3 is held at 1. With gravity 2 the fall is 0.2 a frame, 0.6, 0.4, 0.2,
// 0. On reversal, snap drops 0.6 to zero first and then steps to -0.3, whereas without it the
// value steps down to 0.3. Opposite keys make a raw 0, so the value falls by gravity. A
// sensitivity of 0 means no ramp at all.
INSTANTIATE_TEST_SUITE_P(
    Bindings, SmoothedAxis,
    ::testing::Values(
        RampCase{
            "RisesAndSettlesAtOne", 3, 3, true, {"D", "D", "D", "D", "D"}, {1, 1, 1, 1, 1}, {0.3f, 0.6f, 0.9f, 1, 1}},
        RampCase{"FallsBackByGravity",
                 3,
                 2,
                 true,
                 {"D", "D", "", "", "", ""},
                 {1, 1, 0, 0, 0, 0},
                 {0.3f, 0.6f, 0.4f, 0.2f, 0, 0}},
        RampCase{"SnapsToZeroOnReversal", 3, 3, true, {"D", "D", "A", "A"}, {1, 1, -1, -1}, {0.3f, 0.6f, -0.3f, -0.6f}},
        RampCase{
            "RampsThroughZeroWithoutSnap", 3, 3, false, {"D", "D", "A", "A"}, {1, 1, -1, -1}, {0.3f, 0.6f, 0.3f, 0}},
        RampCase{"BothKeysCancel", 3, 3, true, {"D", "D", "DA", ""}, {1, 1, 0, 0}, {0.3f, 0.6f, 0.3f, 0}},
        RampCase{"ZeroSensitivityIsInstant", 0, 0, true, {"D", "", "A"}, {1, 0, -1}, {1, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Motion is a per-frame amount and not a state, so a second frame without movement must read 0.
// The default mouse axes scale it by 0.1: 20 becomes 2, and one scroll notch becomes 0.1.
TEST_F(InputTest, MouseAxesReportEachFramesMotionOnce) {
  script.moveMouse({20, -10});
  script.scroll(1);
  rt.frame(0.02f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(in.getAxisRaw("Mouse ScrollWheel"), 0.1f);
  EXPECT_EQ(in.mousePosition(), engine::Vec2(20, -10));
  rt.frame(0.02f);
  EXPECT_EQ(in.getAxisRaw("Mouse X"), 0.0f);
  EXPECT_EQ(in.getAxisRaw("Mouse ScrollWheel"), 0.0f);
}

TEST_F(InputTest, TheDirectionStickDrivesTheMovementAxesOutsideItsDeadZone) {
  // The x of 0.5 passes through unscaled. The y of -0.1 lies inside the dead zone and reads 0,
  // although the stick as a whole is deflected.
  script.device().direction = {0.5f, -0.1f};
  rt.frame(0.02f);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, AnUnknownAxisReadsZeroAndIsReportedOnce) {
  rt.frame(0.02f);
  EXPECT_EQ(in.getAxis("Jump"), 0.0f);
  EXPECT_EQ(in.getAxisRaw("Jump"), 0.0f);
  // Two reads but one message: a script that asks in every frame must not flood the log.
  EXPECT_EQ(engine::log::count("input axis \"Jump\" is not set up"), 1);
}

// "Pressed" controls are states: true in every frame they are held, from the press point on.
struct PressCase {
  const char* name;
  float button;
  engine::Vec2 stick;
  bool buttonPressed, stickPressed;
};

class PressedControls : public InputTest, public ::testing::WithParamInterface<PressCase> {};

// Holds the same values for three frames. An edge would be true in the first frame alone, so the
// later ones are what tell a state from an edge.
TEST_P(PressedControls, AreStatesNotEdges) {
  const PressCase& c = GetParam();
  script.device().action1.value = c.button;
  script.device().rightTrigger.value = c.button;
  script.device().direction = {c.stick.x, c.stick.y};
  for (int f = 0; f < 3; ++f) {
    rt.frame(0.02f);
    const engine::ControllerDevice& d = in.activeDevice();
    EXPECT_EQ(d.action1.isPressed(), c.buttonPressed) << "frame " << f;
    EXPECT_EQ(d.rightTrigger.isPressed(), c.buttonPressed) << "frame " << f;
    EXPECT_EQ(d.direction.isPressed(), c.stickPressed) << "frame " << f;
  }
}

// The press point itself counts as pressed: a button at 0.5 is, one at 0.4 is not. The stick has a
// lower threshold, since (0.2, 0) is pressed and (0.1, 0.1) is not.
INSTANTIATE_TEST_SUITE_P(Values, PressedControls,
                         ::testing::Values(PressCase{"Released", 0, {0, 0}, false, false},
                                           PressCase{"BelowPressPoint", 0.4f, {0.1f, 0.1f}, false, false},
                                           PressCase{"AtPressPoint", 0.5f, {0.2f, 0}, true, true},
                                           PressCase{"Full", 1, {0, -1}, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An on-screen control that holds its signals while `held`.
struct FakeControl : engine::Component, engine::VirtualControl {
  GW_REFLECT(FakeControl);
  bool held = true;
  // Adds its signals to what is collected for the frame. Returning early adds nothing, and a key
  // that is no longer contributed counts as released.
  void contribute(engine::VirtualInput& out) override {
    if (!held) return;
    out.keys.set(static_cast<size_t>(KeyCode::Space));
    out.device.action4.value = 1;
    out.device.direction = {0, 0.8f};
    out.addAxis("Elevate", 1);
  }
};
GW_DEFINE_TYPE(FakeControl) {}

TEST_F(InputTest, OnScreenControlsRaiseSignalsWhileTheirHostIsActive) {
  auto& host = engine::SceneObject::create("InputHost");
  host.addComponent<engine::OnScreenControls>();
  // The button is a child of the host, so deactivating the host further down switches it off as
  // well.
  auto& button = engine::SceneObject::create("JumpButton", &host).addComponent<FakeControl>();
  // A physical stick is deflected at the same time, to see how the two sources combine: (0, 0.8)
  // from the control beats (0.3, 0).
  script.device().direction = {0.3f, 0};

  rt.frame(0.02f);
  EXPECT_TRUE(in.keyDown(KeyCode::Space));
  EXPECT_TRUE(in.activeDevice().action4.isPressed());
  EXPECT_FLOAT_EQ(in.activeDevice().direction.y, 0.8f);  // the larger deflection wins
  EXPECT_FLOAT_EQ(in.getAxisRaw("Elevate"), 1.0f);

  button.setEnabled(false);
  rt.frame(0.02f);
  EXPECT_TRUE(in.keyUp(KeyCode::Space));
  EXPECT_FALSE(in.activeDevice().action4.isPressed());
  // With the control silent, the scripted stick shows through again; it was outvoted, not
  // overwritten.
  EXPECT_FLOAT_EQ(in.activeDevice().direction.x, 0.3f);

  // The button is enabled again before the host goes inactive, so that the host is the one reason
  // for the missing signals.
  button.setEnabled(true);
  host.setActive(false);
  rt.frame(0.02f);
  EXPECT_FALSE(in.key(KeyCode::Space));
  EXPECT_EQ(in.getAxisRaw("Elevate"), 0.0f);
}

// Queued frames stand in for the held state, one per engine frame. R is pressed before the first
// frame, yet its keyDown comes in the third, once the queue has run out.
TEST_F(InputTest, QueuedFramesReplayInOrderBeforeTheHeldState) {
  engine::InputFrame a, b;
  a.keys.set(static_cast<size_t>(KeyCode::W));
  b.mouseButtons = 1;
  script.queue(a);
  script.queue(b);
  script.press(KeyCode::R);
  rt.frame(0.02f);
  EXPECT_TRUE(in.keyDown(KeyCode::W));
  rt.frame(0.02f);
  // The second queued frame does not contain W. A queued frame is the complete state and not a
  // change to the one before, so W counts as released.
  EXPECT_TRUE(in.keyUp(KeyCode::W));
  EXPECT_TRUE(in.mouseButtonDown(0));
  rt.frame(0.02f);
  EXPECT_TRUE(in.keyDown(KeyCode::R));
  EXPECT_EQ(script.queuedFrames(), 0u);
}

}  // namespace
