// The HUD button that refills the automatic pistol at once, and leaves any other weapon alone.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "game/player/player_health.h"
#include "game/weapons/pistol_special_relode.h"
#include "support/weapon_fixture.h"

namespace {

class PistolRefillTest : public gwtest::WeaponTest {
 protected:
  PistolRefillTest() { player->addComponent<PlayerHealth>(); }
};

TEST_F(PistolRefillTest, OnlyTheAutomaticPistolIsRefilledAndReloads) {
  struct Case {
    const char* tag;
    bool refills;
  };
  for (const Case& c : {Case{"AutomaticPistol", true}, Case{"Assault", false}, Case{"SubMachineGun", false}}) {
    weaponObject->setTag(c.tag);
    auto& button = engine::SceneObject::create("PistolRefillButton").addComponent<PistolSpecialRelode>();
    frames(1);  // the button starts and binds the weapon in hand
    ASSERT_EQ(button.gun_Controller.get(), gun) << c.tag;
    gun->setEnabled(false);  // the weapon's own frame would move its flags too
    gun->clip = 3;
    gun->AmmoReserve = 7;
    gun->isEmpty = gun->EmptyReload = gun->Move = true;
    gun->Reload = gun->Idle = false;
    button.relodeClicked();
    EXPECT_EQ(gun->clip, c.refills ? 20 : 3) << c.tag;
    EXPECT_EQ(gun->AmmoReserve, c.refills ? 500 : 7) << c.tag;
    EXPECT_EQ(gun->Reload, c.refills) << c.tag;
    EXPECT_EQ(gun->isEmpty, !c.refills) << c.tag;
    EXPECT_EQ(gun->EmptyReload, !c.refills) << c.tag;
    EXPECT_EQ(gun->Move, !c.refills) << c.tag;
    runFor(0.7f);
    if (c.refills) {
      EXPECT_FALSE(gun->Idle) << c.tag;
    }
    runFor(0.2f);
    EXPECT_EQ(gun->Idle, c.refills) << c.tag;
    engine::destroy(button.object());
    gun->setEnabled(true);
  }
}

}  // namespace
