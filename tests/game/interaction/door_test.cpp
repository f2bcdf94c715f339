// Doors, keys, blocks and checkers: opening and closing by animation, locks and the keys that open
// them, peeking, slamming, barricades that shots and the look-and-fire loop break, and the prompts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/content/library.h"
#include "engine/core/lookup.h"
#include "game/game_types.h"
#include "game/interaction/block.h"
#include "game/interaction/checker.h"
#include "game/interaction/general_interactable.h"
#include "game/interaction/key.h"
#include "interaction_rig.h"

namespace {

using engine::KeyCode;
using engine::SceneObject;
using engine::Vec3;
using Tessik::GeneralInteractable;

// Plays through doors in a scene with a player, a view and a simulated input device, then checks
// the door's flags, its animation state, the prompt and the sounds heard. Most tests look at the
// door, tap or hold E and let time run, because opening, peeking and swinging all take time. A
// door needs at least one frame after it is built before its start-up state, such as Blocked, can
// be read.
class DoorTest : public gwtest::InteractionRig {
 protected:
  DoorTest() {
    // The types have to be known before the animation asset is looked up, since loading content
    // creates objects from their type names.
    registerAllTypes();
    std::vector<std::string> errors;
    doorAnim = dynamic_cast<engine::AnimationControllerAsset*>(engine::content().findAsset("DoorAnim", errors));
    for (auto* clip : {&openSound, &closeSound, &peekSound, &slamSound, &breakSound}) clip->length = 0.2f;
    // The rig records sounds by clip name, so these names are what the comparisons with
    // heard.clips rely on.
    name(openSound, "Open");
    name(closeSound, "Close");
    name(peekSound, "Peek");
    name(slamSound, "Slam");
    name(breakSound, "Break");
  }

  // A door 3 m ahead, its collider across the view, with all its sounds.
  GeneralInteractable& makeDoor() {
    // The door hangs under a frame object, so destroying the root later removes both.
    SceneObject& frame = SceneObject::create("DoorFrame");
    frame.transform().setPosition({0, 0, 3});
    SceneObject& o = SceneObject::create("Door", &frame);
    auto& collider = o.addComponent<engine::BoxCollider>();
    collider.size = {1.5f, 2.2f, 0.1f};
    // Half of the 2.2 height, so the collider stands on the floor instead of being sunk into it.
    collider.center = {0, 1.1f, 0};
    o.addComponent<engine::AnimationController>().controller = doorAnim;
    // Keeps the source silent at the start, so heard.clips holds just what the door itself plays.
    o.addComponent<engine::AudioSource>().playOnStart = false;
    auto& door = o.addComponent<GeneralInteractable>();
    door.OpenSound = &openSound;
    door.CloseSound = &closeSound;
    door.PeekOpenSound = door.PeekCloseSound = &peekSound;
    door.SlamSound = &slamSound;
    door.InteractionText = "Open Door";
    return door;
  }

  // Adds a barricade just in front of the door, on the player's side, and enters it in the door's
  // list. Call it, and set BlockHealth, before the first frame: by the end of that frame the door
  // is Blocked and each block has its health and its link to the door.
  Tessik::Block& blockOn(GeneralInteractable& door, const char* blockName, float y) {
    SceneObject& o = SceneObject::create(blockName, &door.object());
    o.transform().setLocalPosition({0, y, -0.2f});
    o.addComponent<engine::BoxCollider>().size = {1.6f, 0.3f, 0.1f};
    auto& block = o.addComponent<Tessik::Block>();
    block.BreakSound = &breakSound;
    door.Blocks.push_back(&o);
    return block;
  }

  Tessik::Checker& checkerOn(GeneralInteractable& door) {
    SceneObject& o = SceneObject::create("Checker", &door.object());
    // As a trigger the volume notices bodies without stopping them.
    o.addComponent<engine::BoxCollider>().isTrigger = true;
    return o.addComponent<Tessik::Checker>();
  }

  // Relies on the scene holding a KeyManager, since the result is dereferenced unchecked.
  Tessik::KeyManager& keys() { return *engine::findObjectOfType<Tessik::KeyManager>(); }
  std::string state(GeneralInteractable& door) { return door.anim->currentStateName(); }

  // Looks at the door until the prompt shows the text its state gives.
  void lookAtDoor() {
    lookAt({0, 1.2f, 3});
    frames(2);
  }

  engine::AnimationControllerAsset* doorAnim = nullptr;
  engine::AudioClip openSound, closeSound, peekSound, slamSound, breakSound;
};

// Calls the check directly, with no input or animation. An unlocked door passes without keys; a
// locked one needs its exact code among the first five held, so "A" opens as the fifth key and
// fails as the sixth.
TEST_F(DoorTest, TheKeyCheckReadsTheFirstFiveKeys) {
  GeneralInteractable& door = makeDoor();
  frames(1);
  const struct {
    bool locked;
    std::vector<std::string> held;
    bool opens;
  } cases[] = {
      {false, {}, true},
      {true, {}, false},
      {true, {"B", "C"}, false},
      {true, {"B", "A"}, true},
      {true, {"AA"}, false},  // whole codes only
      {true, {"1", "2", "3", "4", "A"}, true},
      {true, {"1", "2", "3", "4", "5", "A"}, false},  // sixth: not seen
  };
  door.OpenCode = "A";
  for (const auto& c : cases) {
    door.Locked = c.locked;
    keys().KeyCode = c.held;
    EXPECT_EQ(door.CheckKey(), c.opens) << c.held.size() << " keys";
  }
}

TEST_F(DoorTest, UseOpensAfterAThirdOfASecondAndIsIgnoredWhileTheDoorSwings) {
  ASSERT_NE(doorAnim, nullptr);
  GeneralInteractable& door = makeDoor();
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Open Door");  // a blank after the key
  tap(KeyCode::E);
  // The two runs bracket the delay: nothing at 0.25 s, open at 0.35 s. A tap opens late because
  // the door first has to tell it from a hold.
  runFor(0.25f);
  EXPECT_FALSE(door.Open);
  runFor(0.1f);
  EXPECT_TRUE(door.Open);
  EXPECT_EQ(state(door), "Open");
  EXPECT_EQ(heard.clips, (std::vector<std::string>{"Open"}));
  tap(KeyCode::E);  // while it swings
  // Half a second is longer than the opening delay, so an accepted tap would have closed the door
  // by now.
  runFor(0.5f);
  EXPECT_TRUE(door.Open);
  runFor(1.0f);
  EXPECT_EQ(state(door), "Open Idle");
  EXPECT_EQ(promptText(), "[E] Close Door");
  tap(KeyCode::E);
  runFor(0.4f);
  EXPECT_FALSE(door.Open);
  EXPECT_EQ(state(door), "Close");
  runFor(1.1f);
  EXPECT_EQ(state(door), "Close Idle");
  // Two entries after three taps: the one made during the swing played nothing.
  EXPECT_EQ(heard.clips, (std::vector<std::string>{"Open", "Close"}));
  EXPECT_FALSE(door.DoorBlockedForever);
}

TEST_F(DoorTest, ALockedDoorRefusesUntilItsKeyIsPickedUp) {
  GeneralInteractable& door = makeDoor();
  door.Locked = true;
  door.OpenCode = "RED";
  auto& key = boxWith<Tessik::Key>("RedKey", {2, 1.0f, 2}, {0.4f, 0.2f, 0.4f});
  key.KeyCode = "RED";
  key.InteractionText = "Pick up red key";
  // The key object is destroyed on pickup, so it is watched through a Ref, which turns empty
  // instead of dangling.
  engine::Ref<SceneObject> keyObject(key.object());
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Valid Key Is Missing");
  tap(KeyCode::E);
  runFor(0.5f);
  EXPECT_FALSE(door.Open);
  door.OnEnter(10);  // a locked door cannot be slammed either
  EXPECT_FALSE(door.Open);
  lookAt({2, 1.0f, 2});
  frames(2);
  EXPECT_EQ(promptText(), "[E]Pick up red key");  // keys show no blank after the key
  tap(KeyCode::E);
  frames(1);
  EXPECT_FALSE(keyObject);
  // Picking up the key moves its code into the shared KeyManager, and that list is what the door
  // reads from then on.
  EXPECT_EQ(keys().KeyCode, (std::vector<std::string>{"RED"}));
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Open Door");
  tap(KeyCode::E);
  runFor(0.5f);
  EXPECT_TRUE(door.Open);
}

TEST_F(DoorTest, HoldingTheKeyPeeksAndLettingGoOrWalkingAwayEndsThePeek) {
  GeneralInteractable& door = makeDoor();
  door.Peekable = true;
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Open Door\nHold [E] Peek Door");
  // Held past 0.3 s: a peek, and the prompt loses its key prefix.
  input->press(KeyCode::E);
  runFor(0.4f);
  EXPECT_TRUE(door.Peek);
  EXPECT_FALSE(door.Open);
  EXPECT_EQ(state(door), "Peek Open");
  frames(2);
  EXPECT_EQ(promptText(), "Release [E] Close Door");
  input->release(KeyCode::E);
  // Letting go ends the peek without the full opening a short tap gives, so Open stays false
  // throughout.
  frames(2);
  EXPECT_FALSE(door.Peek);
  EXPECT_EQ(state(door), "Peek Close");
  runFor(0.5f);
  EXPECT_EQ(state(door), "Close Idle");
  // Walking 4 m away ends it too, key held or not.
  input->press(KeyCode::E);
  runFor(0.4f);
  ASSERT_TRUE(door.Peek);
  // The door is at z = 3, so this puts the player 4.1 m away. E is still down, which leaves
  // distance as the one reason for the peek to end.
  player->transform().setPosition({0, 0, -1.1f});
  frames(2);
  EXPECT_FALSE(door.Peek);
  input->release(KeyCode::E);
  player->transform().setPosition({0, 0, 0});
  runFor(0.5f);
  // A tap opens it fully.
  tap(KeyCode::E);
  runFor(0.4f);
  EXPECT_TRUE(door.Open);
  EXPECT_FALSE(door.Peek);
  // Two peeks, each with an opening and a closing sound that share one clip, give four entries
  // before the full opening.
  EXPECT_EQ(heard.clips, (std::vector<std::string>{"Peek", "Peek", "Peek", "Peek", "Open"}));
}

// Each case builds its own door and hands the speed straight to OnEnter(), so the threshold is
// tested without physics. A burst needs both a speed of at least 5 and a body inside the checker:
// 4.9 inside fails, and so does 8 outside.
TEST_F(DoorTest, SlammingAtTheBreakImpulseBurstsTheDoorOpenForGood) {
  const struct {
    const char* what;
    float speed;
    bool inChecker;
    bool bursts;
  } cases[] = {
      {"at the break impulse", 5.0f, true, true},
      {"just below it", 4.9f, true, false},
      {"from outside the checker volume", 8.0f, false, false},
  };
  for (const auto& c : cases) {
    heard.clips.clear();
    GeneralInteractable& door = makeDoor();
    door.Slamable = true;
    Tessik::Checker& checker = checkerOn(door);
    frames(1);
    auto& body = player->addComponent<engine::SphereCollider>();
    // The trigger event is raised by hand, so whether the body counts as inside does not depend on
    // where the player stands.
    if (c.inChecker) checker.triggerEntered(body);
    door.OnEnter(c.speed);
    runFor(0.1f);
    EXPECT_EQ(door.Open, c.bursts) << c.what;
    EXPECT_EQ(door.DoorBlockedForever, c.bursts) << c.what;
    if (c.bursts) {
      EXPECT_FLOAT_EQ(door.anim->getFloat("Speed"), 3.6f);
      EXPECT_EQ(heard.clips, (std::vector<std::string>{"Slam"})) << "no open sound";
      lookAtDoor();
      EXPECT_EQ(promptText(), "[E] Door Broken");
      // Lets the swing finish first. Otherwise the tap could be ignored just because the door was
      // still moving.
      runFor(1.5f);
      tap(KeyCode::E);
      runFor(0.5f);
      EXPECT_TRUE(door.Open) << "a broken door ignores use";
    }
    checker.triggerExited(body);
    EXPECT_FALSE(checker.CheckSlam());
    // The next case makes another door in the same place, so this one goes with its frame, and so
    // does the collider added to the player.
    engine::destroy(door.object().root());
    engine::destroy(body);
    frames(1);
  }
}

// One missing sound is enough: with CloseSound null the door counts as having no sound system,
// stays silent even on opening and is blocked for good after that first use.
TEST_F(DoorTest, ADoorWithoutItsSoundsOpensOnceAndThenReadsBroken) {
  GeneralInteractable& door = makeDoor();
  door.CloseSound = nullptr;
  lookAtDoor();
  EXPECT_FALSE(door.SoundSystem);
  tap(KeyCode::E);
  runFor(0.4f);
  EXPECT_TRUE(door.Open);
  EXPECT_TRUE(door.DoorBlockedForever);
  EXPECT_TRUE(heard.clips.empty());
  runFor(1.5f);
  frames(2);
  EXPECT_EQ(promptText(), "[E] Door Broken");
  tap(KeyCode::E);
  runFor(0.5f);
  EXPECT_TRUE(door.Open);
}

TEST_F(DoorTest, BlocksBreakAfterTheHitsTheirHealthAllowsAndTheDoorOpensOnceAllAreGone) {
  GeneralInteractable& door = makeDoor();
  door.BlockHealth = 75;
  Tessik::Block& low = blockOn(door, "BlockLow", 0.7f);
  Tessik::Block& high = blockOn(door, "BlockHigh", 1.7f);
  // Breaking a block destroys its object, after which low and high must not be used; the Refs tell
  // whether each object still exists.
  engine::Ref<SceneObject> lowObject(low.object()), highObject(high.object());
  frames(1);
  EXPECT_TRUE(door.Blocked);
  EXPECT_EQ(low.Health, 75);
  EXPECT_EQ(low.DoorRotation.get(), &door);
  // The look-and-fire loop: 6 health a check, broken on the 13th.
  lookAt({0, 0.7f, 2.8f});
  input->device().action1.value = 1;
  // One check runs per frame: 12 * 6 = 72 leaves 3 of the 75, and the 13th takes the rest.
  frames(12);
  EXPECT_TRUE(lowObject);
  EXPECT_FLOAT_EQ(low.Health, 3);
  frames(1);
  EXPECT_FALSE(lowObject);
  // Fire is released before the view moves on, so the loop cannot wear down the second block.
  input->device().action1.value = 0;
  EXPECT_TRUE(door.Blocked);
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Door Blocked");
  tap(KeyCode::E);
  runFor(0.5f);
  EXPECT_FALSE(door.Open) << "still barricaded";
  // Shots of the weapon in hand: 20 health each, broken on the 4th.
  for (int shot = 1; shot <= 3; ++shot) high.TakeDamage(-100);
  EXPECT_TRUE(door.Blocked);
  // Each call costs 20 whatever the -100 suggests: 75 - 3 * 20 = 15, and the fourth breaks the
  // block.
  EXPECT_FLOAT_EQ(high.Health, 15);
  high.TakeDamage(-100);
  frames(1);
  EXPECT_FALSE(highObject);
  // The door becomes free with the last block and not the first; the tap made in between was
  // refused.
  EXPECT_FALSE(door.Blocked);
  EXPECT_EQ(heard.clips, (std::vector<std::string>{"Break", "Break"}));
  lookAtDoor();
  EXPECT_EQ(promptText(), "[E] Open Door");
  tap(KeyCode::E);
  runFor(0.5f);
  EXPECT_TRUE(door.Open);
}

}  // namespace
