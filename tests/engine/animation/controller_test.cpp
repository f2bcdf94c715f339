// Animation controllers: state machines driven by parameters, clip events by name, restart rules.
#include <gmock/gmock.h>

#include <ostream>

#include "animation_fixture.h"
#include "engine/animation/animation_types.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace animtest {

// Events find their method by these strings, so a method added to Receiver has to be listed here
// too. Without an entry the event finds no receiver and a message is logged instead.
GW_DEFINE_TYPE(Receiver) {
  t.method("Fire", &Receiver::Fire);
  t.method("AddAmmo", &Receiver::AddAmmo);
  t.method("ReloadToIdle", &Receiver::ReloadToIdle);
  t.method("PlayRetrieveSound", &Receiver::PlayRetrieveSound);
  t.method("TakeInt", &Receiver::TakeInt);
  t.method("TakeFloat", &Receiver::TakeFloat);
  t.method("TakeString", &Receiver::TakeString);
  t.method("TakeObject", &Receiver::TakeObject);
  t.method("DisableAnimator", &Receiver::DisableAnimator);
  t.method("PlayIdle", &Receiver::PlayIdle);
}

namespace {

using engine::AnimationController;
using engine::ConditionMode;
using engine::SceneObject;
using ::testing::ElementsAre;

constexpr float kDt = 1.0f / 64;  // exact in binary, so state times land on event times exactly

// ---- the weapon: fire loop and reload -------------------------------------------------------------

struct FireCase {
  // Length in seconds of the looping Fire clip, whose single event sits at time 0.
  float interval;
  float dt;
  int frames;
  // One shot at 0 and one at each multiple of interval up to and including frames * dt. Four
  // frames of 0.25 s reach 1 s, so an interval of 0.0625 s gives 1 + 16 = 17.
  int shots;
};
// GoogleTest prints a parameter through this operator, so a failing case reads as a sentence
// instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const FireCase& c) {
  return o << "loop " << c.interval << " s, " << c.frames << " frames of " << c.dt << " s";
}

// WithParamInterface and not TestWithParam, because AnimationTest already brings the
// ::testing::Test base and a second one would make it ambiguous. The other parameterised fixtures
// below are built the same way.
class FireLoop : public AnimationTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireLoop, FiresOncePerLoopIncludingLoopsInsideOneLongFrame) {
  const FireCase c = GetParam();
  AnimationController& anim = rig(weapon(c.interval));
  // Set before the first frame, so that frame leaves Select before any time passes there and the
  // whole of frames * dt is spent in Fire.
  anim.setBool("Fire", true);
  frames(c.frames, c.dt);
  EXPECT_TRUE(anim.isInState("Fire"));
  EXPECT_EQ(receiver->count("Fire"), c.shots);
}

INSTANTIATE_TEST_SUITE_P(Weapon, FireLoop,
                         ::testing::Values(FireCase{0.125f, kDt, 1, 1},      // the shot at 0 comes at once
                                           FireCase{0.125f, kDt, 7, 1},      // 7/64 s: still the first loop
                                           FireCase{0.125f, kDt, 8, 2},      // exactly one loop later
                                           FireCase{0.125f, kDt, 64, 9},     // 1 s: shots at 0, 0.125 ... 1
                                           FireCase{0.0625f, 0.25f, 4, 17},  // four loops in every frame
                                           FireCase{0.1f, 0.25f, 1, 3}));    // 0, 0.1, 0.2 in the first frame

struct ReloadCase {
  float dt;
  // Frames count from 1 and frame n ends at n * dt, so this is 0.25 / dt rounded up: 16 for 1/64
  // s, 3 for 0.1 s, 1 for 0.3 s.
  uint64_t addAmmoFrame;
  // The same for 0.75 s: 48, 8 and 3.
  uint64_t toIdleFrame;
};
std::ostream& operator<<(std::ostream& o, const ReloadCase& c) { return o << "frames of " << c.dt << " s"; }

class Reload : public AnimationTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(Reload, CallsEachMethodInTheFrameThatCrossesItsTime) {
  const ReloadCase c = GetParam();
  AnimationController& anim = rig(weapon());
  anim.setBool("Reload", true);  // Reload entered in frame 1
  runFor(1.5f, c.dt);
  // An assertion, because the lines below index the two calls. It also shows that neither event
  // comes again in the half second after the clip's end.
  ASSERT_THAT(receiver->names(), ElementsAre("AddAmmo", "ReloadToIdle"));
  EXPECT_EQ(receiver->calls[0].frame, c.addAmmoFrame);
  EXPECT_EQ(receiver->calls[1].frame, c.toIdleFrame);
  EXPECT_TRUE(anim.isInState("Reload"));  // holds its last pose while the bool stays up
  // Normalised time runs on past 1 even though the clip does not loop: 1.5 s of a 1 s clip is 1.5.
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 1.5f);
}

INSTANTIATE_TEST_SUITE_P(Weapon, Reload,
                         ::testing::Values(ReloadCase{kDt, 16, 48},   // lands exactly on 0.25 and 0.75
                                           ReloadCase{0.1f, 3, 8},    // 0.2 -> 0.3 and 0.7 -> 0.8
                                           ReloadCase{0.3f, 1, 3}));  // 0 -> 0.3 and 0.6 -> 0.9

TEST_F(AnimationTest, EventsOfOneLongFrameFireInTimeOrder) {
  // The limit has to exceed 0.75 s, or one frame could not reach both events.
  rt.clock().maximumDeltaTime = 1;
  AnimationController& anim = rig(weapon());
  anim.setBool("Reload", true);
  // This single frame crosses 0.25 and 0.75. The clip lists ReloadToIdle before AddAmmo, so the
  // expected order can come from the event times alone.
  rt.frame(0.9f);
  EXPECT_THAT(receiver->names(), ElementsAre("AddAmmo", "ReloadToIdle"));
  EXPECT_EQ(receiver->calls[1].frame, 1u);
}

// ---- transitions -----------------------------------------------------------------------------------

TEST_F(AnimationTest, BoolsDriveTransitionsInListOrder) {
  AnimationController& anim = rig(weapon());
  // With no bool up, the entry state stays: its exit time is still far off.
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Select");
  anim.setBool("Fire", true);
  anim.setBool("Reload", true);  // both up: Reload comes first in the list
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Reload");
  anim.setBool("Reload", false);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Fire");  // Fire's any-state entry comes before Reload's way out
  frames(20, kDt);
  EXPECT_EQ(anim.currentStateName(), "Fire");  // never re-entered from itself: the loop goes on
  // The frame that entered Fire counts as well: 1 + 20 frames of 1/64 s over a clip of 8/64 s give
  // 21/8 = 2.625. Whole loops are kept, not wrapped to the range 0 to 1.
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 21.0f / 8);
  anim.setBool("Fire", false);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Idle");
}

// A controller skips its transitions while neither its state nor a parameter changed; a state entered
// by play() or a parameter set again must have them looked at anew.
TEST_F(AnimationTest, TransitionsAreLookedAtAgainAfterTheStateOrAParameterChanges) {
  auto& a = asset();
  addBools(a, {"Go", "Back"});
  engine::AnimationLayer layer;
  layer.entry = "A";
  layer.states = {state("A", &clip(1, true)), state("B", &clip(1, true)), state("C", &clip(1, true))};
  layer.transitions = {transition("B", "C", {cond("Go")}), transition("C", "A", {cond("Back")})};
  a.layers.push_back(std::move(layer));
  AnimationController& anim = rig(a);
  anim.setBool("Go", true);  // no way out of A tests it
  frames(3, kDt);
  EXPECT_EQ(anim.currentStateName(), "A");
  // Go has been up since before the quiet frames and is not set again, so the change of state
  // alone must make the controller test B's way out.
  anim.play("B");
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "C");
  // Frames in which C has no transition to take, so the controller may begin to skip them. Setting
  // Back afterwards has to end that.
  frames(3, kDt);
  anim.setBool("Back", true);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "A");
}

struct ExitCase {
  // In clip lengths, not seconds: 0.5 on the 0.5 s Select clip means 0.25 s, or 16 frames.
  float exitTime;
  int framesInSelect;  // frames of 1/64 s before Idle is entered
};
std::ostream& operator<<(std::ostream& o, const ExitCase& c) { return o << "exit time " << c.exitTime; }

class ExitTime : public AnimationTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTime, LeavesOnceTheNormalisedTimeIsReached) {
  auto& a = weapon();
  // Relies on weapon() listing the way from Select to Idle last; a transition appended there would
  // be changed here in its place.
  a.layers[0].transitions.back().exitTime = GetParam().exitTime;
  AnimationController& anim = rig(a);
  // For exit time 0 no frame runs at all, and the controller is already in Select because
  // setController() enters the entry state.
  frames(GetParam().framesInSelect, kDt);
  EXPECT_TRUE(anim.isInState("Select"));
  // Transitions are tested before time moves on. With exit time 0.5, frame 16 brings the
  // normalised time to 0.5 and frame 17 acts on it.
  frames(1, kDt);
  EXPECT_TRUE(anim.isInState("Idle"));
}

// Select lasts 0.5 s = 32 frames; the transition is taken in the update after the time is reached.
INSTANTIATE_TEST_SUITE_P(Select, ExitTime,
                         ::testing::Values(ExitCase{1, 32}, ExitCase{0.5f, 16}, ExitCase{0, 0},
                                           ExitCase{2, 64}));  // past the end of a clip that holds

// One comparison of a parameter with a threshold, and whether it should carry the controller from
// A to B.
struct ConditionCase {
  engine::ParameterType type;
  ConditionMode mode;
  float threshold;
  // A float for all parameter types; for a Bool, 1 means up and 0 means down.
  float value;
  bool moves;
};
std::ostream& operator<<(std::ostream& o, const ConditionCase& c) {
  return o << "mode " << static_cast<int>(c.mode) << ", threshold " << c.threshold << ", value " << c.value;
}

class Conditions : public AnimationTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Conditions, CompareParameterWithThreshold) {
  const ConditionCase c = GetParam();
  auto& a = asset();
  a.parameters.push_back({"p", c.type, 0});
  engine::AnimationLayer layer;
  // The layer names no entry, so it starts in the first state listed. The transition leaves from
  // A, which makes this order matter.
  layer.states = {state("A", &clip(1, true)), state("B", &clip(1, true))};
  layer.transitions = {transition("A", "B", {cond("p", c.mode, c.threshold)})};
  a.layers.push_back(layer);
  AnimationController& anim = rig(a);
  // The cases write Bool and Int parameters through setFloat() too, so one test body serves every
  // type in the table.
  anim.setFloat("p", c.value);
  frames(1, kDt);
  EXPECT_EQ(anim.isInState("B"), c.moves);
}

using PT = engine::ParameterType;
// Greater is strict: a value equal to the threshold of 0.5 does not move, while 0.6 does.
INSTANTIATE_TEST_SUITE_P(Modes, Conditions,
                         ::testing::Values(ConditionCase{PT::Bool, ConditionMode::If, 0, 1, true},
                                           ConditionCase{PT::Bool, ConditionMode::If, 0, 0, false},
                                           ConditionCase{PT::Bool, ConditionMode::IfNot, 0, 0, true},
                                           ConditionCase{PT::Float, ConditionMode::Greater, 0.5f, 0.5f, false},
                                           ConditionCase{PT::Float, ConditionMode::Greater, 0.5f, 0.6f, true},
                                           ConditionCase{PT::Float, ConditionMode::Less, 0.5f, 0.4f, true},
                                           ConditionCase{PT::Int, ConditionMode::Equals, 3, 3, true},
                                           ConditionCase{PT::Int, ConditionMode::NotEquals, 3, 3, false},
                                           ConditionCase{PT::Int, ConditionMode::NotEquals, 3, 2, true}));

// A trigger is a bool that falls by itself: taking the transition clears it, and resetTrigger()
// clears it before any transition has seen it.
TEST_F(AnimationTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  auto& a = asset();
  a.parameters.push_back({"Jump", PT::Trigger, 0});
  engine::AnimationLayer layer;
  layer.states = {state("Idle", &clip(1, true)), state("Jump", &clip(0.25f, false))};
  layer.transitions = {transition("Idle", "Jump", {cond("Jump")}), exitTransition("Jump", "Idle", 1)};
  a.layers.push_back(layer);
  AnimationController& anim = rig(a);
  anim.setTrigger("Jump");
  frames(1, kDt);
  EXPECT_TRUE(anim.isInState("Jump"));
  EXPECT_FALSE(anim.getBool("Jump"));
  // The jump lasts 16 frames and its first has already run. Fifteen more reach the end, the next
  // returns to Idle, and the last would jump again if the trigger were still up.
  frames(17, kDt);  // back to Idle, and not into Jump again
  EXPECT_TRUE(anim.isInState("Idle"));
  anim.setTrigger("Jump");
  anim.resetTrigger("Jump");
  frames(1, kDt);
  EXPECT_TRUE(anim.isInState("Idle"));
}

TEST_F(AnimationTest, SpeedParameterScalesTheStateTime) {
  auto& a = asset();
  a.parameters.push_back({"Speed", PT::Float, 1});
  engine::AnimationLayer layer;
  layer.states = {state("Open", &clip(1, false))};
  // The fixed speed and the parameter multiply. At first the rate is 0.5 * 1, so 16 frames, or
  // 0.25 s, advance the 1 s clip by 0.125.
  layer.states[0].speed = 0.5f;
  layer.states[0].speedParameter = "Speed";
  a.layers.push_back(layer);
  AnimationController& anim = rig(a);
  frames(16, kDt);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.125f);
  // The rate becomes 0.5 * 4 = 2, for the time still to come only: 0.125 + 0.25 * 2 = 0.625.
  anim.setFloat("Speed", 4);  // a slammed door
  frames(16, kDt);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.625f);
  // With game time stopped the frames still run but add nothing to the state's time.
  engine::setTimeScale(0);
  frames(16, kDt);
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.625f);
}

TEST_F(AnimationTest, PlayJumpsToAStateAtANormalisedTime) {
  AnimationController& anim = rig(weapon());
  // Takes effect inside the call, so the state and time can be read back before a frame has run.
  anim.play("Reload", 0, 0.5f);  // past AddAmmo: it does not fire
  EXPECT_TRUE(anim.isInState("Reload"));
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.5f);
  // Needed to stay: with the bool down, the next frame would take the transition from Reload to
  // Idle. Raising it does not restart the state, since an any-state transition does not enter the
  // state it is already in.
  anim.setBool("Reload", true);
  // From 0.5 s, 16 frames of 1/64 s land exactly on ReloadToIdle at 0.75 s.
  frames(16, kDt);
  EXPECT_THAT(receiver->names(), ElementsAre("ReloadToIdle"));
  EXPECT_EQ(receiver->calls[0].frame, 16u);

  // Unlike an any-state transition, play() does restart the state that is already running.
  anim.play("Reload", 0, 0.25f);  // an event exactly at the start time fires
  frames(1, kDt);
  EXPECT_THAT(receiver->names(), ElementsAre("ReloadToIdle", "AddAmmo"));
}

TEST_F(AnimationTest, ParametersSetByNumberDriveTransitionsLikeByName) {
  AnimationController& anim = rig(weapon());
  const int fire = anim.parameterId("Fire"), reload = anim.parameterId("Reload");
  EXPECT_NE(fire, reload);
  frames(1, kDt);
  anim.setBool(fire, true);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Fire");
  EXPECT_TRUE(anim.getBool("Fire"));
  anim.setBool(fire, false);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  // Unknown: -1, reported once like a name; numbers the asset lacks change nothing.
  EXPECT_EQ(anim.parameterId("Crouch"), -1);
  // The value of a failed lookup, the first number past the weapon's two parameters, and one far
  // beyond them.
  for (const int wrong : {-1, 2, 1000}) anim.setBool(wrong, true);
  frames(1, kDt);
  EXPECT_EQ(anim.currentStateName(), "Idle");
  EXPECT_FALSE(anim.getBool("Fire") || anim.getBool("Reload"));
  EXPECT_EQ(engine::log::count("Gun: animation controller has no parameter Crouch"), 1);
}

TEST_F(AnimationTest, UnknownNamesAreReportedOncePerController) {
  AnimationController& anim = rig(weapon());
  anim.setBool("Crouch", true);
  // The second write and the read below use the same unknown name and must add no further message.
  anim.setBool("Crouch", false);
  EXPECT_FALSE(anim.getBool("Crouch"));
  anim.play("Nowhere");
  EXPECT_EQ(engine::log::count("Gun: animation controller has no parameter Crouch"), 1);
  EXPECT_EQ(engine::log::count("Gun: animation controller has no state Nowhere"), 1);
  // A play() that finds no state leaves the current one running.
  EXPECT_TRUE(anim.isInState("Select"));
}

// ---- layers ----------------------------------------------------------------------------------------

TEST_F(AnimationTest, LayerWeightBlendsPosesButNotEvents) {
  auto& a = asset();
  engine::AnimationLayer base;
  base.states = {
      state("Hip", &clip(1, true, {}, {track("Pump", engine::TrackProperty::Position, engine::Curve::constant(1))}))};
  engine::AnimationLayer alt;
  alt.name = "Alt";
  // The layer starts without influence on the pose, yet its states keep running.
  alt.weight = 0;
  alt.states = {state("AltPose", &clip(0.5f, true, {event(0, "Fire")},
                                       {track("Pump", engine::TrackProperty::Position, engine::Curve::constant(3))}))};
  a.layers = {base, alt};
  // Built by hand instead of with rig(), because the tracks need a child named Pump, and it has to
  // exist when the controller looks up its targets.
  auto& gun = SceneObject::create("Gun");
  auto& pump = SceneObject::create("Pump", &gun);
  pump.transform().setLocalPosition({0, 7, 0});
  receiver = &gun.addComponent<Receiver>();
  auto& anim = gun.addComponent<AnimationController>();
  anim.setController(&a);

  // Pairs of weight and expected x. The base layer gives 1 and the second gives 3, so 0.5 blends
  // to 1 + (3 - 1) * 0.5 = 2. A weight of 2 counts as 1, which layerWeight() confirms below.
  for (const auto& [weight, x] : std::vector<std::pair<float, float>>{{0, 1}, {0.5f, 2}, {1, 3}, {2, 3}}) {
    anim.setLayerWeight(1, weight);
    frames(1, kDt);
    EXPECT_FLOAT_EQ(pump.transform().localPosition().x, x) << "weight " << weight;
    EXPECT_FLOAT_EQ(pump.transform().localPosition().y, 7);  // an axis without keys keeps its value
  }
  EXPECT_FLOAT_EQ(anim.layerWeight(1), 1);
  EXPECT_EQ(receiver->count("Fire"), 1);  // the alternate layer's event fired at weight 0 too
  EXPECT_EQ(anim.layerCount(), 2);
  EXPECT_EQ(anim.currentStateName(1), "AltPose");
}

// ---- transform tracks ------------------------------------------------------------------------------

// A controller playing one state of one layer poses its target exactly as the same state posed through
// the fold of several layers does (here the same asset with an empty second layer), frame by frame:
// positions, turns and scales, keyed on some axes and resting on the others.
TEST_F(AnimationTest, ALoneStatePosesAsTheFoldThroughLayersDoes) {
  engine::Curve sway({{0, 0, 0, 40}, {0.4f, 12, 0, 0}, {1.1f, -7, 5, 5}, {1.5f, 0, 0, 0}});
  engine::Curve bob({{0, 0.9f, 0, 0}, {0.75f, 0.98f, 0.1f, 0.1f}, {1.5f, 0.9f, 0, 0}});
  engine::Curve swell({{0, 1, 0, 0}, {1.5f, 1.3f, 0, 0}});
  // track() fills the x curve, which stays empty here. The y or z curve is set afterwards, so each
  // of these tracks drives a single axis.
  engine::TransformTrack turn = track("Body", engine::TrackProperty::Rotation, {});
  turn.y = sway;
  engine::TransformTrack lift = track("Body", engine::TrackProperty::Position, {});
  lift.y = bob;
  engine::TransformTrack grow = track("Body/Head", engine::TrackProperty::Scale, {});
  grow.z = swell;
  // Both assets use this one clip, so a difference in pose can only come from how the controllers
  // evaluate it.
  engine::AnimationClip& walk = clip(1.5f, true, {}, {turn, lift, grow});
  auto make = [&](bool extraLayer) -> engine::AnimationControllerAsset& {
    auto& a = asset();
    engine::AnimationLayer base;
    base.states = {state("Walk", &walk)};
    a.layers = {base};
    // An empty layer adds nothing to the pose, but its presence makes the controller go through
    // the fold of several layers.
    if (extraLayer) a.layers.push_back(engine::AnimationLayer{});
    return a;
  };
  struct Rig {
    SceneObject* body;
    SceneObject* head;
  };
  // Gives both rigs the same resting pose, with uneven values on the axes the clip leaves alone,
  // so that losing or resetting one of them would show.
  auto build = [&](const char* name, engine::AnimationControllerAsset& a) {
    auto& zombie = SceneObject::create(name);
    auto& body = SceneObject::create("Body", &zombie);
    auto& head = SceneObject::create("Head", &body);
    body.transform().setLocalPosition({0.25f, 0.5f, -0.125f});
    body.transform().setLocalRotation(engine::eulerToQuat({10, 20, 30}));
    head.transform().setLocalScale({1.5f, 0.75f, 2});
    zombie.addComponent<AnimationController>().setController(&a);
    return Rig{&body, &head};
  };
  const Rig alone = build("Alone", make(false));
  const Rig folded = build("Folded", make(true));
  // Uneven steps sample the curves at many different points, including frames that run over the
  // end of the loop.
  const float steps[] = {0.013f, 0.1f, 0.37f, 0.021f, 0.5f, 1.0f / 60};
  for (int i = 0; i < 60; ++i) {
    frames(1, steps[i % 6]);
    SCOPED_TRACE(i);
    // Exact equality on purpose, with no tolerance: both ways have to arrive at the same floats.
    EXPECT_EQ(alone.body->transform().localRotation(), folded.body->transform().localRotation());
    EXPECT_EQ(alone.body->transform().localPosition(), folded.body->transform().localPosition());
    EXPECT_EQ(alone.head->transform().localScale(), folded.head->transform().localScale());
  }
  // Without this the comparison could pass with neither controller moving anything.
  EXPECT_NE(alone.body->transform().localPosition().y, 0.5f) << "the track moves it";
  EXPECT_EQ(alone.body->transform().localPosition().x, 0.25f) << "an axis without keys rests";
}

TEST_F(AnimationTest, DoorSwingsThenHoldsInAStateWithoutClip) {
  auto& a = asset();
  engine::AnimationLayer layer;
  engine::TransformTrack swing = track("", engine::TrackProperty::Rotation, {});
  // From 0 to 90 degrees over the one second of the clip.
  swing.y = engine::Curve::linear(0, 0, 1, 90);
  layer.entry = "Close Idle";
  layer.states = {state("Close Idle", nullptr), state("Open", &clip(1, false, {}, {swing})),
                  state("Open Idle", nullptr)};
  layer.transitions = {exitTransition("Open", "Open Idle", 1)};
  a.layers.push_back(layer);
  AnimationController& anim = rig(a, "Door");
  Receiver& door = *receiver;
  anim.play("Open");
  // Half a second, so the linear swing is halfway, at 45 degrees.
  frames(32, kDt);
  EXPECT_NEAR(door.transform().localEulerAngles().y, 45, 1e-3);
  // Frame 64 reaches the end of the swing and frame 65 enters Open Idle. That state has no clip,
  // so nothing writes the rotation again and the door stays at 90.
  frames(40, kDt);
  EXPECT_TRUE(anim.isInState("Open Idle"));
  EXPECT_NEAR(door.transform().localEulerAngles().y, 90, 1e-3);
}

TEST_F(AnimationTest, BlendTimeCrossFadesBetweenStates) {
  auto& a = asset();
  addBools(a, {"Kick"});
  engine::AnimationLayer layer;
  layer.states = {
      state("Rest", &clip(1, true, {}, {track("", engine::TrackProperty::Position, engine::Curve::constant(0))})),
      state("Kick", &clip(1, true, {}, {track("", engine::TrackProperty::Position, engine::Curve::constant(2))}))};
  engine::AnimationTransition t = transition("", "Kick", {cond("Kick")});
  // The blend lasts 32 frames and starts with the frame that takes the transition.
  t.blendTime = 0.5f;
  layer.transitions = {t};
  a.layers.push_back(layer);
  AnimationController& anim = rig(a);
  frames(1, kDt);
  anim.setBool("Kick", true);
  // Half of the blend time, so x lies midway between 0 and 2.
  frames(16, kDt);  // a quarter of a second into the blend
  EXPECT_NEAR(receiver->transform().localPosition().x, 1, 1e-4);
  // The blend is complete and Rest no longer pulls on the position.
  frames(16, kDt);
  EXPECT_NEAR(receiver->transform().localPosition().x, 2, 1e-4);
}

TEST_F(AnimationTest, MissingTrackTargetIsReportedAndSkipped) {
  auto& a = asset();
  engine::AnimationLayer layer;
  layer.states = {
      state("A", &clip(1, true, {}, {track("Body/Bolt", engine::TrackProperty::Scale, engine::Curve::constant(2))}))};
  a.layers.push_back(layer);
  // The message quotes the clip's name, so the clip needs one.
  a.layers[0].states[0].clip->setAssetName("BoltKick");
  auto& gun = SceneObject::create("Gun");
  auto& body = SceneObject::create("Body", &gun);
  auto& anim = gun.addComponent<AnimationController>();
  anim.setController(&a);
  // Two frames but one message: the missing target is reported when tracks are bound, not each
  // time they are evaluated.
  frames(2, kDt);
  EXPECT_EQ(engine::log::count("Gun: clip BoltKick animates a missing child Body/Bolt"), 1);
  // Creating the child is not enough by itself, since the targets already looked up are kept until
  // the controller is set again.
  auto& bolt = SceneObject::create("Bolt", &body);
  anim.setController(nullptr);
  anim.setController(&a);  // bound again: the child is found now
  frames(1, kDt);
  // The track has keys for x alone, so z keeps its resting scale of 1.
  EXPECT_FLOAT_EQ(bolt.transform().localScale().z, 1);
  EXPECT_FLOAT_EQ(bolt.transform().localScale().x, 2);
}

// ---- enable, disable and activation --------------------------------------------------------------

TEST_F(AnimationTest, RestartsAtEntryWithDefaultsWhenActivatedOrReEnabled) {
  auto& a = weapon();
  // A default other than zero shows that a restart brings back the asset's defaults and does not
  // merely clear the values.
  a.parameters.push_back({"Speed", PT::Float, 1});
  AnimationController& anim = rig(a);
  SceneObject& gun = anim.object();
  // 40 frames are 0.625 s, enough to finish Select, so its sound has come once.
  frames(40, kDt);
  EXPECT_EQ(receiver->count("PlayRetrieveSound"), 1);
  using Toggle = void (*)(AnimationController&, bool);
  // Two ways to switch a controller off and on, through its object and through the component. Both
  // must lead to the same restart.
  const std::vector<std::pair<const char*, Toggle>> toggles = {
      {"object", [](AnimationController& c, bool on) { c.object().setActive(on); }},
      {"component", [](AnimationController& c, bool on) { c.setEnabled(on); }}};
  int retrieves = 1;
  for (const auto& [what, toggle] : toggles) {
    // This and the next three lines change everything a restart has to undo: state, bool, float
    // and layer weight. Starting at 0.1 keeps AddAmmo, at 0.25, still ahead.
    anim.play("Reload", 0, 0.1f);
    anim.setBool("Reload", true);
    anim.setFloat("Speed", 3);
    anim.setLayerWeight(0, 0.5f);
    toggle(anim, false);
    // If time ran on, 30 frames would carry Reload from 0.1 to about 0.57 and fire AddAmmo. The
    // count of 0 below shows that it did not.
    frames(30, kDt);  // frozen meanwhile
    toggle(anim, true);
    // Read before another frame runs, so the restart has to happen within the switch itself.
    EXPECT_TRUE(anim.isInState("Select")) << what;
    EXPECT_FALSE(anim.getBool("Reload")) << what;
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 1) << what;
    EXPECT_FLOAT_EQ(anim.layerWeight(0), 1) << what;
    frames(1, kDt);
    // The entry state's event at 0 fires again after each restart, making 2 calls and then 3.
    EXPECT_EQ(receiver->count("PlayRetrieveSound"), ++retrieves) << what;
    EXPECT_EQ(receiver->count("AddAmmo"), 0) << what;
  }
  EXPECT_TRUE(gun.activeSelf());
}

TEST_F(AnimationTest, DisabledOrInactiveControllerFiresNothing) {
  AnimationController& anim = rig(weapon());
  anim.setBool("Fire", true);
  frames(1, kDt);
  ASSERT_EQ(receiver->count("Fire"), 1);
  anim.setEnabled(false);
  frames(64, kDt);
  EXPECT_TRUE(anim.isInState("Fire"));
  // One frame of 1/64 s in a clip of 1/8 s is 0.125. A disabled controller still answers questions
  // about its state.
  EXPECT_FLOAT_EQ(anim.normalizedTime(), 0.125f);  // frozen where it was
  anim.setEnabled(true);
  // Switched off again before a frame runs, so the restart in Select never gets to play its sound
  // at 0.
  anim.object().setActive(false);
  frames(64, kDt);
  EXPECT_EQ(receiver->count("Fire"), 1);
  EXPECT_EQ(receiver->count("PlayRetrieveSound"), 0);
}

TEST_F(AnimationTest, EventThatStopsTheControllerOrChangesItsStateDropsTheRest) {
  auto make = [&](const char* first) -> engine::AnimationControllerAsset& {
    auto& a = asset();
    engine::AnimationLayer layer;
    // Two events share the time 0.5, where list order decides, so the one given by first runs
    // ahead of the Fire that has to be dropped.
    layer.states = {state("Shoot", &clip(1, true, {event(0.5f, first), event(0.5f, "Fire"), event(0.75f, "Fire")})),
                    state("Idle", &clip(1, true, {event(0, "AddAmmo")}))};
    a.layers.push_back(layer);
    return a;
  };
  AnimationController& anim = rig(make("DisableAnimator"));
  rt.frame(0.3f);
  // Moves from 0.3 to 0.6 and so crosses both events at 0.5. The first disables the controller,
  // and the second must not follow.
  rt.frame(0.3f);
  EXPECT_THAT(receiver->names(), ElementsAre("DisableAnimator"));
  EXPECT_FALSE(anim.enabled());

  // Switching the state drops the old state's remaining events, not the new state's.
  anim.setEnabled(true);
  anim.setController(&make("PlayIdle"));
  // The second frame crosses 0.5 and switches to Idle, whose own event at 0 still fires. The
  // receiver is the same as before, so the list begins with the earlier call.
  frames(3, 0.3f);
  EXPECT_THAT(receiver->names(), ElementsAre("DisableAnimator", "PlayIdle", "AddAmmo"));
}

// ---- events: arguments and receivers ------------------------------------------------------------

struct ArgCase {
  engine::EventArgument kind;
  const char* method;
  // The text Receiver records, made of the method and the value that arrived.
  const char* expected;
};
std::ostream& operator<<(std::ostream& o, const ArgCase& c) { return o << c.expected; }

class EventArguments : public AnimationTest, public ::testing::WithParamInterface<ArgCase> {};

TEST_P(EventArguments, PassTheChosenArgument) {
  const ArgCase c = GetParam();
  // The event holds a pointer to this local, so it has to live until the frame below has run.
  engine::Template bullet(SceneObject::createDetached("Bullet"));
  engine::AnimationEvent e = event(0, c.method);
  // All four values are filled in next, so this choice alone decides which one the method
  // receives.
  e.argument = c.kind;
  e.intArg = 7;
  e.floatArg = 0.31f;
  e.stringArg = "mag";
  e.objectArg = &bullet;
  auto& a = asset();
  engine::AnimationLayer layer;
  layer.states = {state("S", &clip(1, false, {e}))};
  a.layers.push_back(layer);
  rig(a);
  frames(1, kDt);
  EXPECT_THAT(receiver->names(), ElementsAre(c.expected));
}

// With None, TakeInt gets 0 although intArg is 7. The float reads 0.310000 because std::to_string
// writes six decimals.
INSTANTIATE_TEST_SUITE_P(Kinds, EventArguments,
                         ::testing::Values(ArgCase{engine::EventArgument::Int, "TakeInt", "TakeInt(7)"},
                                           ArgCase{engine::EventArgument::Float, "TakeFloat", "TakeFloat(0.310000)"},
                                           ArgCase{engine::EventArgument::String, "TakeString", "TakeString(mag)"},
                                           ArgCase{engine::EventArgument::Object, "TakeObject", "TakeObject(Bullet)"},
                                           ArgCase{engine::EventArgument::None, "TakeInt", "TakeInt(0)"}));

// A second receiver type with one of the same methods, and a component without reflection.
struct Sound : engine::Component {
  GW_REFLECT(Sound);
  int fired = 0;
  void Fire() { ++fired; }
};
// Registered under the same name as Receiver's method, which lets one event reach both components.
GW_DEFINE_TYPE(Sound) { t.method("Fire", &Sound::Fire); }
// Has no method table, so the search for receivers must pass over it.
struct Plain : engine::Component {};

TEST_F(AnimationTest, EventReachesEveryComponentWithTheMethod) {
  AnimationController& anim = rig(weapon());
  auto& sound = anim.object().addComponent<Sound>();
  anim.object().addComponent<Plain>();
  sound.setEnabled(false);  // disabled components still receive events
  anim.setBool("Fire", true);
  // Eight frames make one loop of 0.125 s, giving shots at 0 and at 0.125.
  frames(8, kDt);
  EXPECT_EQ(receiver->count("Fire"), 2);
  EXPECT_EQ(sound.fired, 2);
}

TEST_F(AnimationTest, EventWithoutReceiverLogsEachTime) {
  auto& a = asset();
  engine::AnimationLayer layer;
  layer.states = {state("S", &clip(0.25f, true, {event(0.1f, "Vanish")}))};
  a.layers.push_back(layer);
  rig(a);
  // Half a second is two loops of the clip, with the event at 0.1 and 0.35. The missing method is
  // logged both times, unlike an unknown parameter or state name.
  frames(32, kDt);
  EXPECT_EQ(engine::log::count("Gun: no component has the method Vanish of an animation event"), 2);
}

// ---- data: reflection and template copies --------------------------------------------------------

TEST_F(AnimationTest, TemplateCopiesShareTheAssetAndRunOnTheirOwn) {
  // The lookups by name below need the types to be registered first.
  engine::registerAnimationTypes();
  const engine::TypeInfo* type = engine::types::find("AnimationController");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->field("controller"), nullptr);
  ASSERT_NE(engine::types::find("AnimationClip"), nullptr);
  EXPECT_TRUE(engine::types::find("AnimationControllerAsset")->isAsset);

  auto& a = weapon();
  auto source = SceneObject::createDetached("Zombie");
  source->addComponent<Receiver>();
  // Writes the reflected field directly, without setController(). The copies have to start from
  // that field alone.
  source->addComponent<AnimationController>().controller = &a;
  // The source is detached from the scene and serves only as a pattern; the two copies are what
  // the frames update.
  SceneObject& first = engine::instantiate(*source);
  SceneObject& second = engine::instantiate(*source);
  auto* firstAnim = first.getComponent<AnimationController>();
  auto* secondAnim = second.getComponent<AnimationController>();
  ASSERT_EQ(firstAnim->controller, &a);
  // Parameters belong to the controller and not to the shared asset, so the second copy must stay
  // in Select and fire nothing.
  firstAnim->setBool("Fire", true);
  frames(8, kDt);
  EXPECT_TRUE(firstAnim->isInState("Fire"));
  EXPECT_TRUE(secondAnim->isInState("Select"));
  EXPECT_EQ(first.getComponent<Receiver>()->count("Fire"), 2);
  EXPECT_EQ(second.getComponent<Receiver>()->count("Fire"), 0);
}

}  // namespace
}  // namespace animtest
