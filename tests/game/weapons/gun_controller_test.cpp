// The weapon in hand: its state machine under scripted input, reload accounting, the magazine
// counters, the ammunition pickup and the resolution of a shot.
#include "game/weapons/gun_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/player/camera_controller.h"
#include "game/weapons/ammo.h"
#include "game/weapons/damage_number_manager.h"
#include "game/weapons/gun_des_scriptable_object.h"
#include "support/damage_probe.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using engine::SceneObject;
using engine::Vec3;

using gwtest::DamageProbe;

class WeaponTest : public gwtest::EngineTest {
 protected:
  WeaponTest() {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    asset.Damage = 40;
    asset.AmmoReserve = 300;
    player = &SceneObject::create("Player");
    player->setTag("Player");
    camera = &SceneObject::create("CameraHolder", player).addComponent<CameraController>();
    weaponObject = &SceneObject::create("AssaultRifle", &camera->object());
    weaponObject->setTag("Assault");
    gun = &weaponObject->addComponent<Gun_Controller>();
    gun->gun = &asset;
    gun->AmmoQuantity = 30;
    frames(1);  // first frame: full magazine, reserve and damage from the asset
  }

  void hold(bool fire) { input->device().action1.value = fire ? 1.0f : 0.0f; }

  engine::ScriptedInput* input = nullptr;
  gunDesScriptableObject asset;
  SceneObject* player = nullptr;
  CameraController* camera = nullptr;
  SceneObject* weaponObject = nullptr;
  Gun_Controller* gun = nullptr;
};

TEST_F(WeaponTest, FirstFrameFillsTheMagazineFromTheAssetAndTurnsTheWeapon) {
  EXPECT_EQ(gun->clip, 30);
  EXPECT_EQ(gun->AmmoReserve, 300);
  EXPECT_EQ(gun->damage, 40);
  EXPECT_EQ(gun->mainCamera.get(), camera);
  EXPECT_NEAR(weaponObject->transform().localEulerAngles().y, 180, 1e-3);
}

TEST_F(WeaponTest, MagazineReloadAccounting) {
  struct Case {
    int clip, reserve, asset;
    int wantClip, wantReserve, wantAsset;
  };
  for (const Case& c : {Case{0, 5, 300, 5, 0, 295}, Case{12, 100, 300, 30, 82, 282}, Case{30, 10, 3, 30, 10, 3},
                        Case{0, 400, 10, 30, 370, 0}}) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    asset.AmmoReserve = c.asset;
    gun->AddAmmo();
    EXPECT_EQ(gun->clip, c.wantClip) << c.clip << "/" << c.reserve;
    EXPECT_EQ(gun->AmmoReserve, c.wantReserve) << c.clip << "/" << c.reserve;
    EXPECT_EQ(asset.AmmoReserve, c.wantAsset) << c.clip << "/" << c.reserve;
  }
}

TEST_F(WeaponTest, ShotgunShellsEndTheLoopWhenFullOrOut) {
  struct Case {
    int clip, reserve;
    int wantClip, wantReserve;
    bool ends;
  };
  gun->AmmoQuantity = 8;
  for (const Case& c : {Case{7, 10, 8, 9, true}, Case{3, 1, 4, 0, true}, Case{2, 5, 3, 4, false}}) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    gun->ReloadLoop = true;
    gun->EndReload = false;
    asset.AmmoReserve = 60;
    gun->AddShotgunAmmo();
    EXPECT_EQ(gun->clip, c.wantClip);
    EXPECT_EQ(gun->AmmoReserve, c.wantReserve);
    EXPECT_EQ(gun->EndReload, c.ends);
    EXPECT_EQ(gun->ReloadLoop, !c.ends);
    EXPECT_EQ(asset.AmmoReserve, 60);  // shells never touch the asset
  }
}

TEST_F(WeaponTest, ReloadRequests) {
  // Reload pressed with a full magazine: no reload, idle.
  input->device().action2.value = 1;
  frames(1);
  EXPECT_FALSE(gun->Reload);
  EXPECT_TRUE(gun->Idle);
  // Part-full magazine: reload.
  gun->clip = 12;
  frames(1);
  EXPECT_TRUE(gun->Reload);
  input->device().action2.value = 0;
  // An empty reserve clears the reload flags every frame.
  gun->AmmoReserve = 0;
  gun->EmptyReload = true;
  frames(1);
  EXPECT_FALSE(gun->Reload);
  EXPECT_FALSE(gun->EmptyReload);
  EXPECT_TRUE(gun->Idle);
}

TEST_F(WeaponTest, FireHeldTable) {
  struct Case {
    const char* what;
    int clip, reserve;
    bool singleFire, trueValue, sprint;
    bool fire, altFire, emptyReload, isEmpty, dryFire, fastMove;
  };
  for (const Case& c : {
           Case{"automatic fire", 10, 100, false, false, false, true, false, false, false, false, false},
           Case{"single fire", 10, 100, true, false, false, false, true, false, false, false, false},
           Case{"empty magazine reloads", 0, 5, false, false, false, false, false, true, false, false, false},
           Case{"both empty dry-fires", 0, 0, false, false, false, false, false, false, true, true, false},
           Case{"sprint suppresses fire", 10, 100, false, false, true, false, false, false, false, false, true},
       }) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    gun->singleFireWeapon = c.singleFire;
    gun->Fire = gun->AltFire = gun->EmptyReload = gun->isEmpty = gun->DryFire = gun->FastMove = false;
    hold(true);
    input->device().rightTrigger.value = c.sprint ? 1.0f : 0.0f;
    frames(1);
    EXPECT_EQ(gun->Fire, c.fire) << c.what;
    EXPECT_EQ(gun->AltFire, c.altFire) << c.what;
    EXPECT_EQ(gun->EmptyReload, c.emptyReload) << c.what;
    EXPECT_EQ(gun->isEmpty, c.isEmpty) << c.what;
    EXPECT_EQ(gun->DryFire, c.dryFire) << c.what;
    EXPECT_EQ(gun->FastMove, c.fastMove) << c.what;
  }
}

TEST_F(WeaponTest, TrueValueCountsAsHeldAndReleased) {
  gun->TrueValue = true;
  frames(1);
  // Step 7 cleared Fire as "released", step 10 raised it again as "held".
  EXPECT_TRUE(gun->Fire);
  EXPECT_TRUE(gun->mouse_0());
  EXPECT_TRUE(gun->mouseUp_0());
}

TEST_F(WeaponTest, ShotgunAlternateModeIgnoresXWhileSprinting) {
  gun->IsShotgun = true;
  gun->HasAlternateFireMode = true;
  input->device().rightTrigger.value = 1;
  frames(1);
  ASSERT_TRUE(gun->FastMove);
  input->tap(KeyCode::X);
  frames(1);
  EXPECT_FALSE(gun->SwitchToAlt2);
  EXPECT_FALSE(gun->AlternateTo);
  input->device().rightTrigger.value = 0;
  frames(1);
  input->tap(KeyCode::X);
  frames(1);
  EXPECT_TRUE(gun->SwitchToAlt2);
  EXPECT_TRUE(gun->AlternateTo);
}

TEST_F(WeaponTest, MagazineCounters) {
  hold(true);
  frames(1);
  gun->clip = 10;
  for (int i = 0; i < 4; ++i) gun->AutoFireAmmoCounter();
  EXPECT_EQ(gun->clip, 8);
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 7);
  gun->clip = 0;
  gun->AutoFireAmmoCounter();
  gun->AutoFireAmmoCounter();
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 0);
  hold(false);
  frames(1);
  gun->clip = 10;
  for (int i = 0; i < 4; ++i) gun->AutoFireAmmoCounter();
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 10);
}

TEST_F(WeaponTest, AmmunitionPickupByWeaponTag) {
  auto& playerBody = player->addComponent<engine::SphereCollider>();
  struct Case {
    const char* tag;
    int reserve;
  };
  for (const Case& c : {Case{"Sniper", 200}, Case{"MachineGun", 500}, Case{"Assault", 400},
                        Case{"AutomaticPistol", 800}, Case{"ShotGun", 150}, Case{"SubMachineGun", 200}}) {
    weaponObject->setTag(c.tag);
    gun->AmmoReserve = 350;
    gun->isEmpty = true;
    gun->Reload = false;
    auto& pickup = SceneObject::create("AmmoPickup").addComponent<Ammo>();
    engine::Ref<SceneObject> pickupObject(pickup.object());
    pickup.triggerEntered(playerBody);
    EXPECT_EQ(gun->AmmoReserve, c.reserve) << c.tag;
    EXPECT_TRUE(gun->Reload);
    EXPECT_FALSE(gun->isEmpty);
    frames(1);
    EXPECT_FALSE(pickupObject) << "the pickup is used up";
  }
  // An unknown weapon leaves the pickup for later; other colliders pass through.
  weaponObject->setTag("Launcher");
  auto& pickup = SceneObject::create("AmmoPickup").addComponent<Ammo>();
  engine::Ref<SceneObject> pickupObject(pickup.object());
  gun->AmmoReserve = 7;
  pickup.triggerEntered(playerBody);
  auto& stranger = SceneObject::create("Crate").addComponent<engine::BoxCollider>();
  weaponObject->setTag("Sniper");
  pickup.triggerEntered(stranger);
  frames(1);
  EXPECT_TRUE(pickupObject);
  EXPECT_EQ(gun->AmmoReserve, 7);
  EXPECT_EQ(engine::log::count("no GUN"), 1);
}

// ---- shots ----------------------------------------------------------------------------------------

class ShotTest : public WeaponTest {
 protected:
  ShotTest() {
    auto& numbersObject = SceneObject::create("Systems");
    numbers = &numbersObject.addComponent<DamageNumberManager>();
    numbers->hitEnemyNumber = &hitNumber;
    numbers->killEnemyNumber = &killNumber;
    gun->gunLine = &weaponObject->addComponent<engine::LineRenderer>();
    gun->gunLine->setPositionCount(2);
    gun->gunLine->setEnabled(false);
    gun->FireSpotposition = weaponObject;
  }

  // A target 10 m in front of the camera.
  SceneObject& target(const char* name) {
    SceneObject& o = SceneObject::create(name);
    o.transform().setPosition({0, 0, 10});
    o.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    return o;
  }

  static engine::Template numberTemplate(const char* name, const char* group) {
    auto root = SceneObject::createDetached(name);
    root->addComponent<engine::DamageNumber>().combinationGroup = group;
    return engine::Template(std::move(root));
  }

  std::vector<engine::DamageNumber*> numbersShown() { return engine::findObjectsOfType<engine::DamageNumber>(); }

  DamageNumberManager* numbers = nullptr;
  engine::Template hitNumber = numberTemplate("HitNumber", "hit");
  engine::Template killNumber = numberTemplate("KillNumber", "kill");
};

TEST_F(ShotTest, AMissDoesNothing) {
  gun->HitATarget();
  EXPECT_FALSE(gun->gunLine->enabled());
  EXPECT_TRUE(numbersShown().empty());
}

TEST_F(ShotTest, APropIsDamagedOnceAndShowsAnImpactButNoNumber) {
  SceneObject& prop = target("Barrel");
  auto& hurt = prop.addComponent<DamageProbe>();
  hurt.health = 100;
  auto impactRoot = SceneObject::createDetached("Impact");
  engine::Template impact(std::move(impactRoot));
  gun->Impact = &impact;
  frames(1);
  gun->HitATarget();
  EXPECT_EQ(hurt.hits, 1);
  EXPECT_EQ(hurt.health, 60);
  EXPECT_TRUE(gun->gunLine->enabled());
  EXPECT_NE(engine::findObject("Impact"), nullptr);
  EXPECT_TRUE(numbersShown().empty());
  runFor(0.1f);
  EXPECT_FALSE(gun->gunLine->enabled());  // the trace shows for 0.05 s
  runFor(2.0f);
  EXPECT_EQ(engine::findObject("Impact"), nullptr);  // impacts live 2 s
}

TEST_F(ShotTest, HitNumbersSpreadAroundTheDamage) {
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    // A fresh enemy each time: numbers on different enemies do not merge.
    SceneObject& enemy = target("Zombie");
    auto& ai = enemy.addComponent<engine::AiAgent>();
    ai.health = 1000;
    frames(1, 0.2f);  // beyond the 0.1 s rate limit
    gun->HitATarget();
    EXPECT_EQ(ai.health, 960);
    const auto shown = numbersShown();
    ASSERT_FALSE(shown.empty());
    seen.insert(static_cast<int>(shown.back()->value));
    EXPECT_EQ(shown.back()->combinationGroup, "hit" + std::to_string(enemy.instanceId()));
    engine::destroy(enemy);
    frames(1);
  }
  EXPECT_EQ(seen, (std::set<int>{39, 40, 41}));
}

TEST_F(ShotTest, HitsInsideTheRateLimitShowOneNumberButAKillAlwaysShows) {
  SceneObject& enemy = target("Zombie");
  auto& ai = enemy.addComponent<engine::AiAgent>();
  ai.health = 100;
  frames(1);
  gun->HitATarget();
  frames(1, 0.05f);
  gun->HitATarget();  // 0.05 s later: no number
  EXPECT_EQ(numbersShown().size(), 1u);
  gun->HitATarget();  // third hit kills (120 damage): the kill number, value 0
  frames(1, 0.01f);
  bool killShown = false;
  for (auto* n : numbersShown()) killShown |= n->object().name() == "KillNumber" && n->value == 0;
  EXPECT_TRUE(killShown);
  EXPECT_TRUE(ai.isDead());
}

TEST_F(ShotTest, DontSpawnNumbersStillDamages) {
  SceneObject& enemy = target("Zombie");
  auto& ai = enemy.addComponent<engine::AiAgent>();
  ai.health = 1000;
  enemy.addComponent<DontSpawnNumbers>();
  frames(1);
  gun->HitATarget();
  EXPECT_EQ(ai.health, 960);
  EXPECT_TRUE(numbersShown().empty());
}

TEST_F(ShotTest, AFreeRigidBodyIsPushedAlongTheShot) {
  SceneObject& crate = target("Crate");
  auto& body = crate.addComponent<engine::RigidBody>();
  body.mass = 1;
  body.useGravity = false;
  frames(1);
  gun->HitATarget();
  frames(2, 0.02f);
  EXPECT_GT(body.velocity().z, 0.0f);
}

}  // namespace
