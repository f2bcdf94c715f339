// The look-and-use loop: which interactable the camera looks at, what it is told and when, the use
// key, the fire control on damageable things, and the prompt of the plain interactables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/settings.h"
#include "game/interaction/damageable.h"
#include "game/interaction/interaction_manager.h"
#include "game/interaction/pressed_key.h"
#include "game/interaction/tessik_interactable.h"
#include "interaction_rig.h"

namespace {

using engine::KeyCode;
using engine::Vec3;

// An interactable that writes down what it is told.
struct Probe : Tessik::Interactable {
  // Must be set before the probe is first told something, since note() writes through it
  // unchecked; LookTest::probe does so right after creation.
  std::vector<std::string>* journal = nullptr;
  void note(const char* what) { journal->push_back(object().name() + " " + what); }
  void OnRaycast() override { note("look"); }
  void OnRaycastFinish() override { note("finish"); }
  void OnInteract() override { note("use"); }
};

// Adds the amount it is given, so damage has to arrive as a negative number. There is no lower
// bound, and health may go below zero.
struct Plank : engine::Component, Tessik::Damageable {
  float health = 100;
  void TakeDamage(float amount) override { health += amount; }
};

class LookTest : public gwtest::InteractionRig {
 protected:
  // Probes should be made through here, since this is what connects them to the journal.
  Probe& probe(const char* name, Vec3 at) {
    Probe& p = boxWith<Probe>(name, at);
    p.journal = &journal;
    return p;
  }
  // Shared by the test's probes, so the order of calls between two objects can be checked too.
  std::vector<std::string> journal;
};

TEST_F(LookTest, WhatTheLookedAtInteractableIsTold) {
  probe("Door", {0, 1.6f, 3});
  probe("Far", {8, 1.6f, 0});  // 8 m away: beyond the 5 m ray
  // Straight behind the eye and near enough to hit; its layer alone keeps it from being found.
  probe("Hidden", {0, 1.6f, -3}).object().setLayer(9);
  auto& fog = engine::SceneObject::create("Fog");
  fog.transform().setPosition({-3, 1.6f, 0});
  fog.addComponent<engine::BoxCollider>().isTrigger = true;
  // Its near face is 4 m away, within the 5 m ray, so the trigger volume is the one thing that
  // could hide it.
  probe("BehindFog", {-4.5f, 1.6f, 0});
  look->HitLayer = engine::LayerMask::of(0);
  // The steps build on each other: the look that the first one starts is what the third one ends.
  // They must keep their order.
  const struct {
    const char* what;
    Vec3 lookAt;
    std::vector<std::string> told;
    // Null stands for nothing looked at, compared below as "none".
    const char* current;
  } steps[] = {
      {"looking at the door starts the look", {0, 1.6f, 3}, {"Door look"}, "Door"},
      {"and continues it", {0, 1.6f, 3}, {"Door look"}, "Door"},
      {"looking away ends it once", {0, 5, 3}, {"Door finish"}, nullptr},
      {"nothing in view tells nothing", {0, 5, 3}, {}, nullptr},
      {"too far to reach", {8, 1.6f, 0}, {}, nullptr},
      {"on a layer the ray does not hit", {0, 1.6f, -3}, {}, nullptr},
      {"seen only through a trigger volume, which the ray ignores", {-4.5f, 1.6f, 0}, {"BehindFog look"}, "BehindFog"},
  };
  for (const auto& s : steps) {
    journal.clear();
    lookAt(s.lookAt);
    frames(1);
    EXPECT_EQ(journal, s.told) << s.what;
    EXPECT_EQ(look->Current.get() ? look->Current->object().name() : std::string("none"),
              s.current ? s.current : "none")
        << s.what;
  }
}

TEST_F(LookTest, LookingStraightFromOneDoorToAnotherEndsTheFirstBeforeTheSecond) {
  probe("DoorA", {0, 1.6f, 3});
  probe("DoorB", {3, 1.6f, 0});
  lookAt({0, 1.6f, 3});
  frames(1);
  // Drops the entries from the first look, so the journal holds just the change from one door to
  // the other.
  journal.clear();
  lookAt({3, 1.6f, 0});
  frames(1);
  // The old object is told before the new one, so a prompt hidden by the first is not hidden after
  // the second has shown it.
  EXPECT_EQ(journal, (std::vector<std::string>{"DoorA finish", "DoorB look"}));
  EXPECT_EQ(look->Current->object().name(), "DoorB");
}

TEST_F(LookTest, TheUseKeyUsesInsteadOfLookingAndHidesThePrompt) {
  Probe& lamp = probe("Lamp", {0, 1.6f, 3});
  lamp.InteractKey = KeyCode::F;
  frames(1);
  // Switched on by hand, because a Probe never shows a prompt; otherwise the check that using
  // hides it would prove nothing.
  prompt->object().setActive(true);
  journal.clear();
  tap(KeyCode::E);  // not this object's key
  EXPECT_EQ(journal, (std::vector<std::string>{"Lamp look"}));
  journal.clear();
  tap(KeyCode::F);
  // In the frame of the key press the object gets the use call in place of the look call, not
  // both.
  EXPECT_EQ(journal, (std::vector<std::string>{"Lamp use"}));
  EXPECT_FALSE(promptShown());
  journal.clear();
  frames(1);  // the key is held, no longer down
  EXPECT_EQ(journal, (std::vector<std::string>{"Lamp look"}));
  // The on-screen Use button does the same.
  journal.clear();
  look->Interact();
  // No frame has run since the journal was cleared: Interact() acts at once on the current object.
  EXPECT_EQ(journal, (std::vector<std::string>{"Lamp use"}));
}

TEST_F(LookTest, HoldingFireOnADamageableTakesThirtyPerCheck) {
  Plank& plank = boxWith<Plank>("Plank", {0, 1.6f, 3});
  // Looking alone must do no harm, so some frames pass without the fire control.
  frames(3);
  EXPECT_EQ(plank.health, 100);
  input->device().action1.value = 1;
  frames(3);
  // Damage repeats in each frame while held, with no cooldown: 100 - 3 * 30 = 10.
  EXPECT_EQ(plank.health, 10);
  input->device().action1.value = 0;
  input->setMouseButton(0, true);  // the left mouse button counts as the fire control too
  frames(1);
  EXPECT_EQ(plank.health, -20);
}

TEST_F(LookTest, TheCheckRunsInTheHookItsUpdateTypeNames) {
  probe("Door", {0, 1.6f, 3});
  rt.clock().fixedDeltaTime = 1.0f / 32;  // four physics steps in each frame of 1/8 s, exactly
  const struct {
    Tessik::UpdateType type;
    size_t looksPerFrame;
  } cases[] = {
      {Tessik::UpdateType::EveryFrame, 1},
      {Tessik::UpdateType::PhysicsStep, 4},
      {Tessik::UpdateType::AfterFrame, 1},
  };
  for (const auto& c : cases) {
    look->UpdateType = c.type;
    // Uncounted, so that the counted frame runs from start to end under the new update type.
    frames(1, 0.125f);
    journal.clear();
    frames(1, 0.125f);
    // One look is noted per check, so the journal's size is the number of checks in the frame.
    EXPECT_EQ(journal.size(), c.looksPerFrame) << static_cast<int>(c.type);
  }
}

TEST_F(LookTest, PromptsOfADeviceFollowItsSwitches) {
  auto& toggle = boxWith<Tessik::InteractionManager>("Switch", {0, 1.6f, 3});
  auto& light = engine::SceneObject::create("WorkLight");
  light.setActive(false);
  toggle.UseObjectSystem = true;
  toggle.ToChange = &light;
  toggle.OpenText = "Light On";
  toggle.CloseText = "Light Off";
  toggle.InteractionText = "Light On";
  // The device does nothing with its object on its own here; the event is what calls OpenObject
  // when the key is pressed.
  toggle.InteractionEvent.add([&] { toggle.OpenObject(); });
  frames(2);
  EXPECT_TRUE(promptShown());
  EXPECT_EQ(promptText(), "[E]Light On");  // no blank after the key
  tap(KeyCode::E);
  EXPECT_TRUE(light.activeSelf());
  frames(2);
  // The prompt names what the next press will do, so with the light on it shows CloseText.
  EXPECT_EQ(promptText(), "[E]Light Off");
  toggle.ShowKeyCode = false;
  frames(2);
  EXPECT_EQ(promptText(), "Light Off");
  toggle.InteractEnabled = false;
  frames(1);
  EXPECT_FALSE(promptShown());
}

TEST_F(LookTest, PressedKeyNamesTheLastHeldKeyInKeyOrder) {
  auto& labelObject = engine::SceneObject::create("Debug");
  auto& label = labelObject.addComponent<engine::Text>();
  // A known text, so the next check shows that the label is left alone while no key is held.
  label.text = "idle";
  labelObject.addComponent<Tessik::PressedKey>();
  frames(2);
  EXPECT_EQ(label.text, "idle");
  input->press(KeyCode::W);
  input->press(KeyCode::A);
  frames(2);
  // W was pressed first and still wins over A, so the order of pressing does not matter.
  EXPECT_EQ(label.text, "PRESSED KEY:  W");
  input->release(KeyCode::W);
  input->release(KeyCode::A);
  frames(2);
  // Letting go does not clear the label; the last name stays.
  EXPECT_EQ(label.text, "PRESSED KEY:  W");
}

}  // namespace
