// Items: inspected (turned, put back, equipped) and carried (one at a time, turned, dropped, thrown,
// with or without thrown damage), and empty fuel cans.
#include <gtest/gtest.h>

#include "engine/packages/ai_agent.h"
#include "game/interaction/throw_damage.h"
#include "item_rig.h"

namespace {

using engine::KeyCode;
using engine::Vec3;
using Tessik::CarryManager;
using Tessik::InspectManager;

// Follows items through their life in the hand: picked up with the use key, held at the socket in
// front of the camera, then put back, equipped, dropped or thrown. An inspected item locks the
// player and returns to where it lay, while a carried one fills the shared CarryManager::Carried
// slot and leaves the player free to walk. The tests send scripted keys and mouse input, run
// frames, and read the item's state along with the event counts in `calls`. Several effects of
// letting go come later than the key press, so the waits between the checks matter.
class ItemTest : public gwtest::ItemRig {};

TEST_F(ItemTest, AnInspectedItemIsHeldTurnedAndPutBackWhereItLay) {
  InspectManager& rifle = item("Rifle", {0, 1.6f, 2});
  rifle.ScaleFactor = {0.5f, 0.5f, 0.5f};
  pickUp(rifle);
  // Taken from originalPos and not from the transform, because the item may already be on its way
  // to the socket.
  const Vec3 home = rifle.originalPos;
  EXPECT_TRUE(rifle.onInspect);
  EXPECT_EQ(carried(), nullptr) << "inspected, not carried";
  EXPECT_EQ(rifle.object().layer(), layer("UI"));
  EXPECT_FALSE(rifle.getComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(rifle.getComponent<engine::RigidBody>()->isKinematic);
  EXPECT_EQ(rifle.transform().parent(), &socket->transform());
  EXPECT_EQ(rifle.transform().localScale(), Vec3(0.5f));
  // The exact counts are pinned: one pick-up raises LockPlayer twice, so handlers have to bear a
  // repeated call.
  EXPECT_EQ(calls["Rifle LockPlayer"], 2);
  EXPECT_EQ(calls["Rifle LockCamera"], 1);
  EXPECT_EQ(canvas->alpha, 1);
  EXPECT_FALSE(weapons->activeSelf());
  EXPECT_FALSE(throwHint->activeSelf());
  EXPECT_FALSE(eClick->activeSelf()) << "not equipable";
  // The item travels to the socket over several frames instead of jumping there.
  frames(30);
  EXPECT_LT(glm::distance(rifle.transform().position(), socket->transform().position()), 0.01f);
  EXPECT_FALSE(crosshair->activeSelf());
  // The pointer turns it, no button needed.
  input->moveMouse({20, 0});
  frames(1);
  // The socket is what turns; the rifle follows as its child.
  EXPECT_GT(std::abs(socket->transform().localEulerAngles().y), 1.0f);
  // Equip does nothing for an item that cannot be equipped.
  tap(KeyCode::E);
  EXPECT_TRUE(rifle.onInspect);
  // The secondary button puts it back.
  input->setMouseButton(1, true);
  frames(1);
  input->setMouseButton(1, false);
  EXPECT_FALSE(rifle.onInspect);
  EXPECT_EQ(canvas->alpha, 0);
  // Releasing is staged. onInspect and the canvas change in the frame of the click, while the Drop
  // event, the weapons, the collider and the scale are checked a quarter of a second later.
  runFor(0.25f);
  EXPECT_EQ(calls["Rifle Drop"], 1);
  EXPECT_TRUE(weapons->activeSelf());
  EXPECT_TRUE(rifle.getComponent<engine::Collider>()->enabled());
  EXPECT_EQ(rifle.transform().localScale(), Vec3(1));
  // The way home takes longer. The body must stay kinematic until it arrives, or physics would
  // pull it off its path.
  runFor(1.0f);
  EXPECT_LT(glm::distance(rifle.transform().position(), home), 1e-3f);
  EXPECT_EQ(rifle.transform().parent(), nullptr);
  EXPECT_TRUE(crosshair->activeSelf());
  EXPECT_FALSE(rifle.getComponent<engine::RigidBody>()->isKinematic) << "free again once home";
  EXPECT_EQ(rifle.object().layer(), 0);
}

TEST_F(ItemTest, AnEquipableItemIsEquippedByTheUseKeyButNotByThePressThatPickedItUp) {
  InspectManager& rifle = item("Rifle", {0, 1.6f, 2});
  rifle.Equipable = true;
  // Equipping destroys the object, so `rifle` must not be touched afterwards; this reference can
  // still be asked whether the object exists.
  engine::Ref<engine::SceneObject> rifleObject(rifle.object());
  pickUp(rifle);
  frames(1);
  EXPECT_TRUE(rifle.onInspect);
  EXPECT_TRUE(eClick->activeSelf());
  EXPECT_EQ(eClickLabel->text, "Equip");
  // The press that picked it up must not count as the equip press too, although both use E.
  EXPECT_EQ(calls["Rifle Equipped"], 0);
  tap(KeyCode::E);
  frames(1);
  // The counts are keyed by name in the fixture's map, so they can be read after the item is gone.
  EXPECT_EQ(calls["Rifle Equipped"], 1);
  EXPECT_EQ(calls["Rifle UnLockPlayer"], 1);
  EXPECT_EQ(calls["Rifle UnLockCamera"], 1);
  EXPECT_FALSE(rifleObject);
  EXPECT_TRUE(weapons->activeSelf());
  EXPECT_TRUE(crosshair->activeSelf());
}

TEST_F(ItemTest, OneItemIsCarriedAtATimeAndTurnsWhileThePrimaryButtonIsHeld) {
  InspectManager& can = item("Can", {0, 1.6f, 2});
  can.IsFuel = true;
  can.FuelAmount = 60;
  InspectManager& bottle = item("Bottle", {1.5f, 1.6f, 2});
  bottle.UseCarrySystem = true;
  // One frame lets the can turn its IsFuel flag into UseCarrySystem, which the test never sets for
  // it.
  frames(1);
  EXPECT_TRUE(can.UseCarrySystem) << "fuel cans are always carried";
  pickUp(can);
  EXPECT_EQ(carried(), &can);
  // Carrying leaves the player free to walk, unlike inspecting. A missing key in the map reads as
  // 0, so this also holds if the event never fired.
  EXPECT_EQ(calls["Can LockPlayer"], 0);
  EXPECT_TRUE(throwHint->activeSelf());
  EXPECT_EQ(throwKey->text, "F");
  EXPECT_TRUE(eClick->activeSelf());
  EXPECT_EQ(eClickLabel->text, "Fill (60)");
  frames(1);
  // Every other item refuses and shows no prompt.
  EXPECT_FALSE(bottle.InteractEnabled);
  lookAt(bottle.transform().position());
  frames(2);
  EXPECT_FALSE(promptShown());
  // The refusal has to hold for the key as well as for the prompt, or the bottle would take the
  // place of the can.
  tap(KeyCode::E);
  EXPECT_FALSE(bottle.onInspect);
  EXPECT_EQ(carried(), &can);
  // Turning: the camera is locked while the button is held, free again when it is let go.
  const float before = socket->transform().localEulerAngles().y;
  input->moveMouse({20, 0});
  frames(1);
  // The angle is local to the camera, so turning the view toward the bottle does not count as
  // turning the item.
  EXPECT_FLOAT_EQ(socket->transform().localEulerAngles().y, before) << "no turn without the button";
  // Earlier steps may have raised UnLockCamera already, so the check below compares with this
  // count instead of a fixed number.
  const int unlocks = calls["Can UnLockCamera"];
  input->setMouseButton(0, true);
  input->moveMouse({20, 0});
  frames(1);
  EXPECT_NE(socket->transform().localEulerAngles().y, before);
  EXPECT_EQ(calls["Can LockCamera"], 3);  // two when picked up, one while turning
  input->setMouseButton(0, false);
  frames(1);
  EXPECT_EQ(calls["Can UnLockCamera"], unlocks + 1);
}

TEST_F(ItemTest, ADroppedItemFallsAndEndsOnTheDefaultLayer) {
  InspectManager& bottle = item("Bottle", {0, 1.6f, 2});
  bottle.UseCarrySystem = true;
  bottle.ScaleFactor = {0.5f, 0.5f, 0.5f};
  pickUp(bottle);
  frames(5);
  // For a carried item the secondary button means drop, where for an inspected one it means put
  // back.
  input->setMouseButton(1, true);  // the camera's Drop button does the same
  frames(1);
  input->setMouseButton(1, false);
  EXPECT_EQ(carried(), nullptr);
  EXPECT_EQ(calls["Bottle Drop"], 1);
  EXPECT_TRUE(bottle.getComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(bottle.getComponent<engine::RigidBody>()->isKinematic);
  EXPECT_EQ(bottle.transform().parent(), nullptr);
  // Scale and layer come back at different times: after 0.1 s the size is restored, but the item
  // is still on the UI layer.
  runFor(0.1f);
  EXPECT_EQ(bottle.transform().localScale(), Vec3(1));
  EXPECT_EQ(bottle.object().layer(), layer("UI"));
  runFor(1.5f);
  EXPECT_EQ(bottle.object().layer(), layer("Default"));
  EXPECT_LT(bottle.transform().position().y, 0.5f) << "it fell to the floor";
  // The floor's top is at y = 0, so a 0.3 m box lying flat has its centre near 0.15.
  EXPECT_GT(bottle.transform().position().y, 0.0f) << "and lies on it";
}

TEST_F(ItemTest, AThrownItemFliesAlongTheViewAndHurtsTheFirstEnemyItHitsWhenItCanDamage) {
  // The second pass has no ThrowDamage component, which shows that the damage comes from that
  // component and not from the throw.
  for (const bool damaging : {true, false}) {
    InspectManager& bottle = item("Bottle", {0, 1.6f, 2});
    bottle.UseCarrySystem = true;
    bottle.ThrowForce = 250;
    ThrowDamage* damage = damaging ? &bottle.object().addComponent<ThrowDamage>() : nullptr;
    pickUp(bottle);
    frames(5);
    // Aims straight along +z, so the throw can be judged by velocity().z alone.
    lookAt({0, 1.6f, 10});
    frames(30);  // the bottle settles in the hand
    tap(KeyCode::F);
    EXPECT_EQ(carried(), nullptr);
    EXPECT_TRUE(bottle.Throwed);
    if (damage) {
      EXPECT_TRUE(damage->CanDamage);
    }
    frames(2);
    EXPECT_GT(bottle.getComponent<engine::RigidBody>()->velocity().z, 2.0f);
    EXPECT_EQ(bottle.object().layer(), layer("UI"));
    runFor(0.6f);
    EXPECT_EQ(bottle.object().layer(), layer("Default")) << "back 0.5 s after the throw";
    // Two enemies in turn: only the first is hurt, and only by a damaging throw.
    auto& first = boxWith<engine::AiAgent>("Zombie1", {5, 1, 5});
    auto& second = boxWith<engine::AiAgent>("Zombie2", {-5, 1, 5});
    frames(1);
    for (engine::AiAgent* enemy : {&first, &second}) {
      engine::Contact hit;
      hit.collider = enemy->getComponent<engine::Collider>();
      // The contact is handed to each component of the bottle by hand, which keeps the result
      // independent of where physics takes it.
      for (auto& c : bottle.object().components()) c->contactBegan(hit);
    }
    EXPECT_EQ(first.health, damaging ? 70 : 100);
    // The first hit uses up the throw: 100 - 30 = 70 for the first enemy, and nothing for the
    // second, although it receives the same contact.
    EXPECT_EQ(second.health, 100);
    // The next pass builds objects with the same names in the same places, so these have to go
    // first.
    engine::destroy(bottle.object());
    engine::destroy(first.object());
    engine::destroy(second.object());
    frames(1);
  }
}

TEST_F(ItemTest, AnEmptyFuelCanSaysSoAndCannotBePickedUp) {
  InspectManager& can = item("Can", {0, 1.6f, 2});
  can.IsFuel = true;
  can.FuelAmount = 60;
  lookAt(can.transform().position());
  frames(3);
  // The fuel level replaces the text "Can" that item() had set.
  EXPECT_EQ(promptText(), "[E]Inspect JerryCan  (%60)");
  can.FuelAmount = 0;
  frames(2);
  EXPECT_EQ(promptText(), "[E]JerryCan Empty");
  tap(KeyCode::E);
  EXPECT_FALSE(can.onInspect);
  // Neither flag may change: an empty can is refused before it is inspected or carried.
  EXPECT_EQ(carried(), nullptr);
}

}  // namespace
