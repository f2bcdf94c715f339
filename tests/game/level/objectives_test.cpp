// Story-level scripting: the objective panel and messages, goals and the next target, the gate opened
// from the HUD, volumes that switch objects, the scripted helicopter, the barrier that lets enemies
// through, the pulsing marker, the image kept hidden and the help texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/enemies/movement/waypoint.h"
#include "game/level/controls_info.h"
#include "game/level/disable_canvas_images.h"
#include "game/level/enable_disable_object.h"
#include "game/level/enable_object.h"
#include "game/level/gameplaycolider_forwait.h"
#include "game/level/goal_completed.h"
#include "game/level/levelobjective_button_hide.h"
#include "game/level/open_trigger.h"
#include "game/level/pulsing_marker.h"
#include "game/level/update_runtime_objective.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Drives level scripting components against a stand-up scene and checks what they switch on,
// switch off or remove, and when. The fixture builds a HUD whose children are addressed by index,
// plus one player and one enemy collider. Volumes are entered by calling triggerEntered directly
// with one of those colliders, so no physics contact is needed. Components generally get one frame
// to start up before a test touches them. After that, game time advances in fixed kDt frames, and
// a delayed effect is bracketed by a check just before it is due and one just after.
constexpr float kDt = 1.0f / 50.0f;

// The HUD with its 29 children, the player and an enemy with colliders to enter volumes with.
class ObjectivesTest : public gwtest::EngineTest {
 protected:
  ObjectivesTest() {
    hud = &SceneObject::create("Hud Canvas");
    // Children get indices 0 to 28 in creation order, and the tests read 18, 25 and 28 by number,
    // so adding or reordering children here changes what they look at. They start inactive so that
    // a child being shown can only come from the component under test.
    for (int i = 0; i < 29; ++i) SceneObject::create("Hud " + std::to_string(i), hud).setActive(false);
    SceneObject& player = SceneObject::create("Player");
    player.setTag("Player");
    playerBody = &player.addComponent<engine::SphereCollider>();
    SceneObject& zombie = SceneObject::create("Zombie");
    zombie.setTag("Enemy");
    enemyBody = &zombie.addComponent<engine::SphereCollider>();
  }

  // Reads the child's own flag, not whether its parents are active too.
  bool shown(size_t child) const { return hud->child(child)->activeSelf(); }
  // Runs until `seconds` of game time have passed since the start of the test.
  void runUntil(double seconds) {
    while (rt.clock().time < seconds - 1e-6) rt.frame(kDt);
  }

  SceneObject* hud = nullptr;
  engine::Collider* playerBody = nullptr;
  engine::Collider* enemyBody = nullptr;
};

// The objective panel: its text, and its hide animation on the panel itself (disabled until it hides).
class ObjectivePanelTest : public ObjectivesTest {
 protected:
  // Runs after the base constructor, so the panel becomes child 29 and leaves indices 0 to 28 as
  // they were.
  ObjectivePanelTest() {
    SceneObject& panel = SceneObject::create("ObjectivePanel", hud);
    text = &SceneObject::create("Text", &panel);
    anim = &panel.addComponent<engine::AnimationController>();
    anim->setEnabled(false);
    hide = &panel.addComponent<LevelobjectiveButtonHide>();
    hide->textobject = text;
  }

  // Times at which the animation was switched on and off and the text went, sampled per frame.
  struct Timeline {
    // -1 means the event was not seen while watching, which fails the EXPECT_NEAR checks instead
    // of passing by accident.
    double animOn = -1, animOff = -1, textGone = -1;
  };
  // Steps frame by frame until the given time and records the first occurrence of each change. A
  // negative clickAt means no click. Times are read after the frame, so a change is stamped with
  // the end of the frame that made it.
  Timeline watch(double until, double clickAt = -1) {
    Timeline t;
    while (rt.clock().time < until) {
      // Sampled before the click, because buttonClicked may enable the animation straight away;
      // sampled later, that switch would not show up as a change.
      const bool on = anim->enabled();
      // The clock is a sum of many small steps and can land a hair below clickAt; without the
      // tolerance the click could slip by one frame.
      if (clickAt >= 0 && rt.clock().time >= clickAt - 1e-6) {
        hide->buttonClicked();
        // Disarms the click so that it is sent once and not on every later frame.
        clickAt = -1;
      }
      rt.frame(kDt);
      if (!on && anim->enabled() && t.animOn < 0) t.animOn = rt.clock().time;
      if (on && !anim->enabled() && t.animOff < 0) t.animOff = rt.clock().time;
      if (!text->activeSelf() && t.textGone < 0) t.textGone = rt.clock().time;
    }
    return t;
  }

  SceneObject* text = nullptr;
  engine::AnimationController* anim = nullptr;
  LevelobjectiveButtonHide* hide = nullptr;
};

TEST_F(ObjectivePanelTest, WithoutAClickThePanelHidesTenSecondsInAndItsTextGoesAtElevenAndAHalf) {
  const Timeline t = watch(13);
  // The fixture sets only textobject, so the component must have found the animation on its own
  // object.
  EXPECT_EQ(hide->anim.get(), anim);
  // The margin is 1.5 x 0.02 = 0.03 s: one frame for the sampling in watch, and half a frame for
  // rounding.
  EXPECT_NEAR(t.animOn, 10, 1.5 * kDt);
  EXPECT_NEAR(t.animOff, 11, 1.5 * kDt);
  EXPECT_NEAR(t.textGone, 11.5, 1.5 * kDt);
}

TEST_F(ObjectivePanelTest, AClickAtThreeSecondsHidesItAtOnceAndTheTextGoesAtSix) {
  // The click path has its own timing: the animation stays on for 2 s and the text goes 1 s later
  // (3, 5, 6), against 1 s and 0.5 s without a click (10, 11, 11.5). Watching ends at 7, before
  // the unprompted hide would be due.
  const Timeline t = watch(7, 3);
  EXPECT_NEAR(t.animOn, 3, 1.5 * kDt);
  EXPECT_NEAR(t.animOff, 5, 1.5 * kDt);
  EXPECT_NEAR(t.textGone, 6, 1.5 * kDt);
}

TEST_F(ObjectivesTest, EachEntryShowsTheMessageAndTheFirstEntrysHideStillComesFiveSecondsLater) {
  SceneObject& volume = SceneObject::create("Objective");
  auto& objective = volume.addComponent<UpdateRuntimeObjective>();
  auto& message = SceneObject::create("Message", hud->child(28)).addComponent<engine::Text>();
  objective.ingameObjectiveUpdator = &message;
  objective.objectiveMessage = "Open the gate";
  frames(1, kDt);
  const double start = rt.clock().time;
  objective.triggerEntered(*enemyBody);
  EXPECT_FALSE(shown(28)) << "only the player";
  objective.triggerEntered(*playerBody);
  EXPECT_TRUE(shown(28));
  EXPECT_EQ(message.text, "Open the gate");
  runUntil(start + 3);
  // This entry falls while the first hide is still pending. If it restarted the delay, the message
  // would stay until 3 + 5 = 8 s, and the check at 5.1 would fail.
  objective.triggerEntered(*playerBody);
  runUntil(start + 4.9);
  EXPECT_TRUE(shown(28));
  runUntil(start + 5.1);
  EXPECT_FALSE(shown(28)) << "hidden 5 s after the first entry, 2 s after the second";
  // Just past the time at which the second entry's own hide would come; the message must not have
  // reappeared.
  runUntil(start + 8.1);
  EXPECT_FALSE(shown(28));
}

TEST_F(ObjectivesTest, AGoalShowsItsImageRevealsTheNextTargetAndRemovesItselfTwoSecondsLater) {
  // The second pass leaves NextTarget unset, so the goal must also complete with nothing to
  // reveal. Both passes use the name "Goal", which works because the first goal has been removed
  // by then.
  for (bool withTarget : {true, false}) {
    SceneObject& goal = SceneObject::create("Goal");
    auto& completed = goal.addComponent<GoalCompleted>();
    SceneObject& marker = SceneObject::create("Marker");
    marker.setActive(false);
    if (withTarget) completed.NextTarget = &marker;
    frames(1, kDt);
    const double start = rt.clock().time;
    completed.triggerEntered(*enemyBody);
    EXPECT_FALSE(shown(18));
    completed.triggerEntered(*playerBody);
    EXPECT_TRUE(shown(18));
    EXPECT_EQ(marker.activeSelf(), withTarget);
    runUntil(start + 1.9);
    EXPECT_TRUE(shown(18));
    // Looked up by name, since the goal reference must not be used once the object has been
    // removed.
    EXPECT_NE(engine::findObject("Goal"), nullptr);
    runUntil(start + 2.1);
    EXPECT_FALSE(shown(18));
    EXPECT_EQ(engine::findObject("Goal"), nullptr) << "the goal is gone";
    EXPECT_EQ(marker.activeSelf(), withTarget);
  }
}

TEST_F(ObjectivesTest, TheGateButtonShowsAtTheGateAndOpensIt) {
  SceneObject& gate = SceneObject::create("Gate");
  auto& solid = gate.addComponent<engine::BoxCollider>();
  auto& mesh = gate.addComponent<engine::MeshCollider>();
  auto& sound = gate.addComponent<engine::AudioSource>();
  // Sound and animation start disabled so that their being enabled later can only be the work of
  // GateOpen.
  sound.setEnabled(false);
  auto& anim = gate.addComponent<engine::AnimationController>();
  anim.setEnabled(false);
  auto& open = gate.addComponent<OpenTrigger>();
  frames(1, kDt);
  EXPECT_EQ(open.colider.get(), &solid);
  EXPECT_EQ(open.meshcolider.get(), &mesh);
  open.triggerEntered(*enemyBody);
  EXPECT_FALSE(shown(25));
  open.triggerEntered(*playerBody);
  EXPECT_TRUE(shown(25));
  open.triggerExited(*playerBody);
  EXPECT_FALSE(shown(25));
  open.triggerEntered(*playerBody);
  // Standing at the gate only offers the button. The flag is static, so it is shared by every
  // OpenTrigger and read through the class.
  EXPECT_FALSE(OpenTrigger::gateOpened);
  open.GateOpen();
  EXPECT_TRUE(anim.enabled());
  EXPECT_FALSE(solid.enabled());
  EXPECT_FALSE(mesh.enabled());
  EXPECT_TRUE(sound.enabled());
  // The button goes even though the player has not left the volume.
  EXPECT_FALSE(shown(25));
  EXPECT_TRUE(OpenTrigger::gateOpened);
}

TEST_F(ObjectivesTest, ASwitchVolumeActsOnEveryEntryUnlessItDestroysItself) {
  // tick is the active state the volume gives its target; destroy decides whether the volume
  // removes itself afterwards.
  const struct { bool tick, destroy; } cases[] = {{true, false}, {false, false}, {true, true}};
  for (const auto& c : cases) {
    SceneObject& target = SceneObject::create("Target");
    // Starts in the opposite state, otherwise an entry that did nothing would pass.
    target.setActive(!c.tick);
    SceneObject& volume = SceneObject::create("Switch");
    auto& sw = volume.addComponent<EnableDisableGameobject>();
    sw.AnyGameObject = &target;
    sw.tick = c.tick;
    sw.DestroyThisTrigger = c.destroy;
    frames(1, kDt);
    const double start = rt.clock().time;
    sw.triggerEntered(*enemyBody);
    EXPECT_EQ(target.activeSelf(), !c.tick) << "only the player";
    sw.triggerEntered(*playerBody);
    EXPECT_EQ(target.activeSelf(), c.tick);
    // Undone by hand so that the second entry has something to change. Both entries come before
    // the 2 s removal, so this holds for the self-destroying volume too.
    target.setActive(!c.tick);
    sw.triggerEntered(*playerBody);
    EXPECT_EQ(target.activeSelf(), c.tick) << "every entry";
    runUntil(start + 1.9);
    EXPECT_NE(engine::findObject("Switch"), nullptr);
    runUntil(start + 2.1);
    EXPECT_EQ(engine::findObject("Switch") != nullptr, !c.destroy);
    // A volume that stays must be cleared by hand, or the next pass would find it under the same
    // name. One that destroyed itself must not be touched again.
    if (!c.destroy) engine::destroy(volume);
    frames(1, kDt);
  }
}

TEST_F(ObjectivesTest, TheHelicopterTakesOffAfterTwoSecondsFadesItsSoundAndIsGoneAfterSeventeen) {
  SceneObject& heli = SceneObject::create("Helicopter");
  auto& route = heli.addComponent<Waypoint>();
  route.setEnabled(false);
  auto& sound = heli.addComponent<engine::AudioSource>();
  sound.volume = 1;
  heli.addComponent<EnableGameobject>();
  frames(1, kDt);
  const double start = rt.clock().time - kDt;  // the component's first frame
  runUntil(start + 1.9);
  EXPECT_FALSE(route.enabled());
  runUntil(start + 2.1);
  EXPECT_TRUE(route.enabled());
  runUntil(start + 5);
  // The fade runs from the first frame, not from take-off: 1 - 0.1 x 5 = 0.5, where a fade
  // starting at 2 s would give 0.7. One frame changes the volume by 0.002, so the margin covers
  // ten frames.
  EXPECT_NEAR(sound.volume, 1 - 0.1f * 5, 0.02f) << "a tenth of full volume per second";
  runUntil(start + 16.9);
  EXPECT_NE(engine::findObject("Helicopter"), nullptr);
  // Silence is reached at about 10 s; without a stop at zero the volume would be near -0.69 here.
  EXPECT_EQ(sound.volume, 0) << "the fade stops at silence";
  runUntil(start + 17.1);
  EXPECT_EQ(engine::findObject("Helicopter"), nullptr);
}

TEST_F(ObjectivesTest, TheBarrierOpensForAMomentWhenAnEnemyReachesIt) {
  SceneObject& barrier = SceneObject::create("Barrier");
  auto& solid = barrier.addComponent<engine::BoxCollider>();
  auto& wait = barrier.addComponent<gameplaycoliderForwait>();
  frames(1, kDt);
  wait.triggerEntered(*playerBody);
  EXPECT_TRUE(solid.enabled()) << "the player is kept out";
  const double start = rt.clock().time;
  wait.triggerEntered(*enemyBody);
  EXPECT_FALSE(solid.enabled());
  runUntil(start + 0.9);
  EXPECT_FALSE(solid.enabled());
  runUntil(start + 1.1);
  EXPECT_TRUE(solid.enabled());
}

TEST_F(ObjectivesTest, TheMarkerAlternatesBetweenItsSizeAndMaxScaleEveryTwoAndAHalfSeconds) {
  for (bool repeatable : {true, false}) {
    SceneObject& marker = SceneObject::create("Marker");
    marker.transform().setLocalScale({2, 0.1f, 2});
    auto& pulse = marker.addComponent<ScallinGameObject>();
    pulse.maxScale = {3, 0.2f, 3};
    pulse.repeatable = repeatable;
    frames(1, kDt);
    const double start = rt.clock().time - kDt;
    // With repeatable off, big equals small, so the loop below then checks that the marker never
    // changes size.
    const engine::Vec3 small{2, 0.1f, 2}, big = repeatable ? engine::Vec3{3, 0.2f, 3} : small;
    EXPECT_EQ(pulse.minScale, small);
    // Each sample lies 1 s into a 2.5 s phase, clear of the switching moments. Dividing by 2.5 and
    // truncating gives phases 0, 1, 2 and 3, and the odd ones are large: small at 1.0, large at
    // 3.5, small at 6.0, large at 8.5.
    for (double at : {1.0, 3.5, 6.0, 8.5}) {
      runUntil(start + at);
      const bool large = static_cast<int>(at / 2.5) % 2 == 1;
      EXPECT_EQ(marker.transform().localScale(), large ? big : small) << at << " s, repeatable " << repeatable;
    }
    engine::destroy(marker);
    frames(1, kDt);
  }
}

TEST_F(ObjectivesTest, AnImageKeptHiddenGoesAfterTwoSecondsAndStaysHidden) {
  SceneObject& image = SceneObject::create("Image");
  // The component sits on an object of its own, so deactivating the image does not deactivate the
  // component that hides it.
  SceneObject::create("Hider").addComponent<DisableCanvasImages>().disableCanvasImage = &image;
  frames(1, kDt);
  const double start = rt.clock().time - kDt;
  runUntil(start + 1.9);
  EXPECT_TRUE(image.activeSelf());
  runUntil(start + 2.1);
  EXPECT_FALSE(image.activeSelf());
  // Showing the image from outside lasts no longer than one frame, so the hiding is repeated
  // rather than done once.
  image.setActive(true);
  frames(1, kDt);
  EXPECT_FALSE(image.activeSelf());
}

TEST_F(ObjectivesTest, TabHidesTheHelpTextsAndOnlyTheFirstComesBack) {
  auto& input = rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  SceneObject& first = SceneObject::create("Text01");
  SceneObject& second = SceneObject::create("Text02");
  auto& info = SceneObject::create("Help").addComponent<ControlsInfo>();
  info.Text01 = &first;
  info.Text02 = &second;
  input.tap(engine::KeyCode::Tab);
  frames(2, kDt);
  // ShowHide is true while the texts are hidden, the reverse of what the name may suggest.
  EXPECT_TRUE(info.ShowHide);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(info.Text02) << "the second text is destroyed";
  // This tap runs with Text02 already empty, so the way back must cope with a missing second text.
  input.tap(engine::KeyCode::Tab);
  frames(2, kDt);
  EXPECT_FALSE(info.ShowHide);
  EXPECT_TRUE(first.activeSelf());
}

}  // namespace
