// Choosing the weapon in hand: the weapon wheel and the HUD and on-screen controls that follow it, the
// wheel buttons of bought guns, cycling with the switch button, and the sci-fi gun pickups.
#include "game/weapons/weapon_switching.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_description_asset.h"
#include "game/weapons/guns_activating.h"
#include "game/weapons/sci_fi_weapon_indicator.h"
#include "game/weapons/turret_fire.h"
#include "game/weapons/weapon_selection.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// The HUD (29 children), the control host (4 controls) and the nine weapons, all active, wheel open.
class WheelTest : public gwtest::EngineTest {
 protected:
  // The tests address children by index, so the HUD and the control host need enough of them: HUD
  // children 5, 16, 19, 22 and 23 and control 3 are read below.
  WheelTest() {
    hud = &SceneObject::create("Hud Canvas");
    for (int i = 0; i < 29; ++i) SceneObject::create("Hud " + std::to_string(i), hud);
    controls = &SceneObject::create("InputHost");
    for (int i = 0; i < 4; ++i) SceneObject::create("Control " + std::to_string(i), controls);
    SceneObject& holder = SceneObject::create("WeaponsHolder");
    // This order must match the fields array below and the weapon indices 0 to 8 in the Choice
    // rows.
    for (const char* name : {"AssaultRifle", "MachineGun", "Pistol", "Shotgun", "Launcher", "Sniper", "SMG",
                             "SciFiGuns", "LightningGun"}) {
      weapons.push_back(&SceneObject::create(name, &holder));
    }
    wheel = &SceneObject::create("Wheel");
    openButton = &SceneObject::create("OpenWheel");
    switching = &hud->addComponent<WeaponSwitching>();
    switching->wheelUI = wheel;
    switching->buttonON = openButton;
    // Pointers to the fields let one loop fill them all. A name out of step with the list above
    // would put a weapon in the wrong field, and the rows would then fail on the wrong gun.
    engine::Ref<SceneObject>* fields[] = {&switching->AssultRifle,
                                          &switching->MachineGun,
                                          &switching->SemiAutomaticPistal,
                                          &switching->shotGun,
                                          &switching->shoulderLAunchedMissile,
                                          &switching->Sniper_Rifile,
                                          &switching->subMachineGun,
                                          &switching->SciFiGuns,
                                          &switching->LightningGun};
    for (size_t i = 0; i < weapons.size(); ++i) *fields[i] = weapons[i];
    frames(1);
    // Called after the first frame, once the component has found its HUD and controls. It opens
    // the wheel and hides the open button, so a test can see a choice close it again.
    switching->wheelImageActive();
  }

  bool hudShown(size_t i) const { return hud->child(i)->activeSelf(); }
  // The scope control is the last of the four children of the control host.
  bool scopeShown() const { return controls->child(3)->activeSelf(); }

  SceneObject* hud = nullptr;
  SceneObject* controls = nullptr;
  std::vector<SceneObject*> weapons;
  SceneObject* wheel = nullptr;
  SceneObject* openButton = nullptr;
  WeaponSwitching* switching = nullptr;
};

TEST_F(WheelTest, TheFirstFrameFindsTheHudAndTheControlsAndStartsWithThePistol) {
  EXPECT_EQ(switching->hudcanvas.get(), hud);
  EXPECT_EQ(switching->inputHost.get(), controls);
  EXPECT_TRUE(switching->_SemiAutomaticPistal);
  EXPECT_FALSE(switching->_AssultRifle);
  EXPECT_TRUE(wheel->activeSelf());
  EXPECT_FALSE(openButton->activeSelf());
  // Closes the wheel without choosing a weapon: the two objects simply swap visibility.
  switching->exit();
  EXPECT_FALSE(wheel->activeSelf());
  EXPECT_TRUE(openButton->activeSelf());
}

// One row of the table: the method to call and the state it must leave. The methods are reached
// through captureless lambdas, which convert to the plain function pointer choose.
struct Choice {
  const char* name;
  void (*choose)(WeaponSwitching&);
  size_t weapon;  // index of the weapon that ends up in hand
  bool pistolHud, sciFiHud, scope;
  // Also tells the two kinds of gun apart: a value of 0 or more marks a sci-fi choice, for which
  // the test expects both static flags to be raised.
  int prompt;  // the sci-fi pickup prompt the choice takes away, or -1
};

class WheelChoice : public WheelTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(WheelChoice, LeavesOnlyTheChosenWeaponAndSetsTheHudForIt) {
  const Choice& c = GetParam();
  // Both prompts are switched on first, so the one that is off afterwards was taken away by the
  // choice.
  for (int prompt : {22, 23}) hud->child(static_cast<size_t>(prompt))->setActive(true);
  c.choose(*switching);
  // All weapons start active, so this also proves that the other eight were put away. For Sniper
  // only index 5 may remain.
  for (size_t i = 0; i < weapons.size(); ++i) EXPECT_EQ(weapons[i]->activeSelf(), i == c.weapon) << weapons[i]->name();
  EXPECT_FALSE(wheel->activeSelf());
  EXPECT_TRUE(openButton->activeSelf());
  EXPECT_EQ(hudShown(16), c.pistolHud);
  EXPECT_EQ(hudShown(19), c.sciFiHud);
  EXPECT_EQ(hudShown(5), !c.sciFiHud) << "the cartridge counter shows for a gun with cartridges";
  EXPECT_EQ(scopeShown(), c.scope);
  EXPECT_EQ(switching->_SemiAutomaticPistal, c.pistolHud);
  const bool sciFi = c.prompt >= 0;
  // The choice only raises these flags. TurretFire consumes the first to load the new gun's data,
  // and a pickup indicator consumes the second to remove itself.
  EXPECT_EQ(static_cast<bool>(TurretFire::forGunSOUpdate), sciFi);
  EXPECT_EQ(static_cast<bool>(WeaponSwitching::sciFiContainerTrigger), sciFi);
  for (int prompt : {22, 23}) EXPECT_EQ(hudShown(static_cast<size_t>(prompt)), prompt != c.prompt) << prompt;
  EXPECT_EQ(engine::log::count("assult selected"), c.weapon == 0 ? 1 : 0);
  // Every frame the scope control shows exactly while the pistol is not in hand.
  frames(1);
  // For the two sci-fi rows this is the opposite of the value checked above: the choice hides the
  // scope control, and the next frame shows it again because the pistol's flag is clear.
  EXPECT_EQ(scopeShown(), !c.pistolHud);
}

// Columns after the lambda: weapon index, pistol HUD, sci-fi HUD, scope, prompt. SciFiGun, for
// example, leaves weapon 7 in hand with the sci-fi HUD on, the scope off and prompt 23 gone. The
// last argument names each test after its row, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryWeapon, WheelChoice,
    ::testing::Values(
        Choice{"Assult", [](WeaponSwitching& w) { w.Assult(); }, 0, false, false, true, -1},
        Choice{"Machinegun", [](WeaponSwitching& w) { w.Machinegun(); }, 1, false, false, true, -1},
        Choice{"pistal", [](WeaponSwitching& w) { w.pistal(); }, 2, true, false, false, -1},
        Choice{"ShotGun", [](WeaponSwitching& w) { w.ShotGun(); }, 3, false, false, true, -1},
        Choice{"ShoulderMissile", [](WeaponSwitching& w) { w.ShoulderMissile(); }, 4, false, false, true, -1},
        Choice{"Sniper", [](WeaponSwitching& w) { w.Sniper(); }, 5, false, false, true, -1},
        Choice{"SubMachine", [](WeaponSwitching& w) { w.SubMachine(); }, 6, false, false, true, -1},
        Choice{"SciFiGun", [](WeaponSwitching& w) { w.SciFiGun(); }, 7, false, true, false, 23},
        Choice{"SciFiLightningGun", [](WeaponSwitching& w) { w.SciFiLightningGun(); }, 8, false, true, false, 22}),
    [](const auto& info) { return std::string(info.param.name); });

// Because a sci-fi choice leaves the conventional flags alone, a set flag such as _MachineGun does
// not prove that the gun is in hand.
TEST_F(WheelTest, AConventionalChoiceAfterASciFiGunTakesTheSciFiHudAwayAndKeepsTheOtherFlags) {
  switching->Machinegun();
  switching->SciFiLightningGun();
  EXPECT_TRUE(switching->_MachineGun) << "a sci-fi choice clears only the pistol's flag";
  // The flag is still set from the first call, yet the choice must run in full: weapon 1 returns,
  // weapon 8 goes and the HUD changes back.
  switching->Machinegun();
  EXPECT_FALSE(hudShown(19));
  EXPECT_TRUE(hudShown(5));
  EXPECT_TRUE(weapons[1]->activeSelf());
  EXPECT_FALSE(weapons[8]->activeSelf());
}

TEST_F(WheelTest, AGunShowsOnTheWheelOnTheFrameItIsBought) {
  gunDesDataAsset pistol, rifle;
  // The rifle keeps its default Buy, which the test expects to count as not owned.
  pistol.Buy = true;
  SceneObject& pistolButton = SceneObject::create("PistolButton");
  SceneObject& rifleButton = SceneObject::create("RifleButton");
  pistolButton.setActive(false);
  rifleButton.setActive(false);
  // The pairs hold addresses, so each component watches the very asset the test changes later.
  for (auto [button, asset] : {std::pair{&pistolButton, &pistol}, std::pair{&rifleButton, &rifle}}) {
    auto& shows = hud->addComponent<GunsActivating>();
    shows.gun = button;
    shows.gunDataAsset = asset;
  }
  frames(1);
  EXPECT_TRUE(pistolButton.activeSelf());
  EXPECT_FALSE(rifleButton.activeSelf()) << "a gun not owned stays off the wheel";
  // Nothing is called on the component: it sees the purchase by reading the asset again on its
  // next frame.
  rifle.Buy = true;
  frames(1);
  EXPECT_TRUE(rifleButton.activeSelf());
}

// ---- cycling with the switch button -------------------------------------------------------------------------

class SelectionTest : public gwtest::EngineTest {
 protected:
  // Puts three guns and one plain object under the holder. The selection runs over the children
  // and not over the guns, so its indices are 0 to 3.
  SelectionTest() {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    holder = &SceneObject::create("WeaponsHolder");
    for (int i = 0; i < 3; ++i) {
      SceneObject& weapon = SceneObject::create("Weapon " + std::to_string(i), holder);
      guns.push_back(&weapon.addComponent<Gun_Controller>());
    }
    SceneObject::create("SciFiGuns", holder);  // no Gun_Controller
    selection = &holder->addComponent<WeaponSelection>();
    // A frame without input, which must leave the selection at -1 and all the children active.
    frames(1);
  }

  // Listed in child order, so position i in the result answers to selectedWeapon == i.
  std::vector<bool> active() const {
    std::vector<bool> out;
    for (const auto& child : holder->children()) out.push_back(child->activeSelf());
    return out;
  }

  engine::ScriptedInput* input = nullptr;
  SceneObject* holder = nullptr;
  std::vector<Gun_Controller*> guns;
  WeaponSelection* selection = nullptr;
};

TEST_F(SelectionTest, EachFrameTheSwitchButtonIsHeldSelectsTheNextChildAndWrapsAround) {
  EXPECT_EQ(selection->selectedWeapon, -1);
  EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true})) << "nothing is applied before the first switch";
  // The value stays at 1 until it is changed, so each later frame counts as another frame of
  // holding.
  input->device().action3.value = 1;
  frames(1);
  EXPECT_EQ(selection->selectedWeapon, 0);
  EXPECT_FALSE(selection->showUnarmed);
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
  // From 0 the three frames go to 1, 2 and 3, the last child, and the next frame wraps to 0.
  frames(3);  // held: one weapon per frame
  EXPECT_EQ(selection->selectedWeapon, 3);
  EXPECT_EQ(active(), (std::vector<bool>{false, false, false, true})) << "a child that is no weapon is shown too";
  frames(1);
  EXPECT_EQ(selection->selectedWeapon, 0) << "after the last child comes the first";
  EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false}));
  frames(1);
  EXPECT_EQ(active(), (std::vector<bool>{false, true, false, false})) << "the child that is no weapon is put away";
}

TEST_F(SelectionTest, HoldingFireBlocksTheSwitchAndAPutAwayWeaponLosesItsStateFlags) {
  // Set on a gun that will not be selected, so that the switch to child 0 has flags to clear.
  guns[1]->Fire = guns[1]->Reload = true;
  input->device().action1.value = 1;
  input->device().action3.value = 1;
  frames(2);
  EXPECT_TRUE(selection->keyIsPressed);
  EXPECT_EQ(selection->selectedWeapon, -1);
  // The switch button is still down, so letting go of fire is enough. One frame gives 0, not 2:
  // the two blocked frames were not saved up.
  input->device().action1.value = 0;
  frames(1);
  EXPECT_EQ(selection->selectedWeapon, 0);
  EXPECT_FALSE(guns[1]->Fire);
  EXPECT_FALSE(guns[1]->Reload);
  // Selecting child 0 puts away two guns, 1 and 2. The check is a lower bound, so further messages
  // do not fail it.
  EXPECT_GE(engine::log::count("Deactvation called"), 2);
}

// ---- the sci-fi gun pickup --------------------------------------------------------------------------------

class PickupTest : public gwtest::EngineTest {
 protected:
  // With 24 children, index 23 is the last one. All start hidden, so a prompt that shows was
  // switched on by an indicator.
  PickupTest() {
    hud = &SceneObject::create("Hud Canvas");
    for (int i = 0; i < 24; ++i) SceneObject::create("Hud " + std::to_string(i), hud).setActive(false);
    player = &SceneObject::create("Player");
    player->setTag("Player");
    // The tests pass these colliders straight to triggerEntered and triggerExited, so nothing has
    // to move into the pickup.
    playerBody = &player->addComponent<engine::SphereCollider>();
    strangerBody = &SceneObject::create("Stranger").addComponent<engine::SphereCollider>();
    for (int i = 0; i < 2; ++i) {
      SceneObject& pickup = SceneObject::create("SciFiPickup " + std::to_string(i));
      auto& indicator = pickup.addComponent<SciFiWeaponIndicator>();
      indicator.childObjectNO = 23;
      indicators.push_back(&indicator);
    }
    frames(1);
  }

  SceneObject* hud = nullptr;
  SceneObject* player = nullptr;
  engine::Collider* playerBody = nullptr;
  engine::Collider* strangerBody = nullptr;
  std::vector<SciFiWeaponIndicator*> indicators;
};

// Both events are tried with the stranger before the player: a stranger's entry must not open the
// prompt, nor may his exit close it while the player is still inside.
TEST_F(PickupTest, ThePromptShowsWhileThePlayerStandsInThePickup) {
  SceneObject* prompt = hud->child(23);
  indicators[0]->triggerEntered(*strangerBody);
  EXPECT_FALSE(prompt->activeSelf());
  indicators[0]->triggerEntered(*playerBody);
  EXPECT_TRUE(prompt->activeSelf());
  indicators[0]->triggerExited(*strangerBody);
  EXPECT_TRUE(prompt->activeSelf());
  indicators[0]->triggerExited(*playerBody);
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(PickupTest, ASciFiChoiceRemovesTheFirstPickupToSeeItOneSecondLater) {
  WeaponSwitching::sciFiContainerTrigger = true;
  // The first indicator to update clears the shared flag, so the second one no longer sees it and
  // stays.
  frames(1);
  EXPECT_FALSE(WeaponSwitching::sciFiContainerTrigger) << "the flag is consumed";
  const auto left = [] {
    return (engine::findObject("SciFiPickup 0") ? 1 : 0) + (engine::findObject("SciFiPickup 1") ? 1 : 0);
  };
  // Together with the frame above this stops just short of the one-second delay, and the next 0.1
  // s crosses it.
  runFor(0.95f);
  EXPECT_EQ(left(), 2);
  runFor(0.1f);
  EXPECT_EQ(left(), 1) << "one of the two is gone: whichever updated first";
}

TEST_F(PickupTest, AChoiceFromAnEarlierTryOfTheLevelLeavesTheNewPickup) {
  // The level is left after a sci-fi choice whose pickup was gone; the level is played again.
  for (SciFiWeaponIndicator* indicator : indicators) engine::destroyImmediate(indicator->object());
  // The flag is static and survives the destroyed pickups. With no indicator left to consume it,
  // it is still set when the new one appears.
  WeaponSwitching::sciFiContainerTrigger = true;
  SceneObject::create("SciFiPickup again").addComponent<SciFiWeaponIndicator>().childObjectNO = 23;
  // Longer than the one-second delay, so a pickup that had acted on the old flag would be gone by
  // now.
  runFor(1.5f);
  EXPECT_NE(engine::findObject("SciFiPickup again"), nullptr);
}

}  // namespace
