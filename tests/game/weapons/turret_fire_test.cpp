// The sci-fi guns' fire control: the HUD button, the firing budget and its bar, the effect started and
// stopped, a new gun's full budget, and the effects' damage.
#include "game/weapons/turret_fire.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/packages/scifi_effects.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/enemies/health/enemy_health.h"
#include "game/game_types.h"
#include "game/weapons/sci_fi_gun_asset.h"
#include "game/weapons/turret_fire_ipointer_handler.h"
#include "support/damage_probe.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Drives TurretFire through two program-wide statics: x, the trigger, and forGunSOUpdate, the
// request to take over whichever gun is now active. The fixture builds the player, the guns, the
// HUD and a target, then plays one frame so that the component has its references before a test
// begins. Each test sets the statics, plays frames of kDt and reads the budget, the bar, the
// effects' state and the stop count.
constexpr float kDt = 1.0f / 50.0f;

// The player with the sci-fi gun in hand (a beam) and the lightning gun put away, the HUD's bar, the
// fire control on the sci-fi HUD, and a damageable target 5 m ahead of the muzzle.
class SciFiTest : public gwtest::EngineTest {
 protected:
  // The assets get their numbers before the guns and TurretFire exist, so the first frame at the
  // end already copies the final values. The two assets differ in every number, which lets a test
  // tell whose data was taken.
  SciFiTest() : beam(SceneObject::createDetached("Beam")), bolt(SceneObject::createDetached("Bolt")) {
    registerAllTypes();  // the effects reach the game's damage interface
    beam.root().addComponent<engine::SciFiBeam>().damage = 10;
    bolt.root().addComponent<engine::SciFiBolt>();
    sciFiAsset.totalBullets = 10;
    sciFiAsset.damage = 20;
    lightningAsset.totalBullets = 8;
    lightningAsset.damage = 30;
    player = &SceneObject::create("Player");
    sciFiGun = &gun("SciFiGuns", sciFiAsset, beam);
    lightningGun = &gun("LightningGun", lightningAsset, bolt);
    // object() is the FxController child, so its parent is the gun itself. With it inactive before
    // the first frame, the sci-fi gun is the one in hand.
    lightningGun->object().parent()->setActive(false);
    SceneObject& hud = SceneObject::create("Hud Canvas");
    SceneObject& sciFiHud = SceneObject::create("SciFiHUD", &hud);
    bar = &SceneObject::create("AmmoImage", &sciFiHud).addComponent<engine::Image>();
    fire = &sciFiHud.addComponent<TurretFire>();
    SceneObject& target = SceneObject::create("Target");
    target.transform().setPosition({0, 0, 5});
    target.addComponent<engine::BoxCollider>();
    probe = &target.addComponent<gwtest::DamageProbe>();
    TurretFire::OnStopWeapon.add([this] { ++stops; }, this);
    frames(1, kDt);
  }
  // OnStopWeapon is static and outlives the fixture. The handler added under this key writes to
  // stops, so it must be gone before the fixture is.
  ~SciFiTest() override { TurretFire::OnStopWeapon.remove(this); }

  // Takes the addresses of the asset and the effect, so both are fixture members and not locals of
  // the constructor.
  engine::SciFiEffects& gun(const char* name, SciFiDataAsset& asset, engine::Template& effect) {
    SceneObject& object = SceneObject::create(name, player);
    SceneObject& muzzle = SceneObject::create("Muzzle", &object);
    auto& fx = SceneObject::create("FxController", &object).addComponent<engine::SciFiEffects>();
    fx.gunAsset = &asset;
    fx.effect = &effect;
    fx.muzzleSockets = {&muzzle.transform()};
    return fx;
  }

  engine::Template beam, bolt;
  SciFiDataAsset sciFiAsset, lightningAsset;
  SceneObject* player = nullptr;
  engine::SciFiEffects* sciFiGun = nullptr;
  engine::SciFiEffects* lightningGun = nullptr;
  engine::Image* bar = nullptr;
  TurretFire* fire = nullptr;
  gwtest::DamageProbe* probe = nullptr;
  int stops = 0;
};

TEST_F(SciFiTest, CreatedWithTheGunInHandItsDataAndAFullBudget) {
  EXPECT_EQ(fire->fxController.get(), sciFiGun);
  EXPECT_EQ(fire->sciFiSO, &sciFiAsset);
  EXPECT_EQ(fire->totalbullet, 10);
  EXPECT_EQ(fire->currentbullet, 10);
  EXPECT_EQ(fire->damage, 20);
  EXPECT_EQ(fire->gunBar.get(), bar);
  EXPECT_FALSE(fire->isFiring);
}

// With 10 units and one unit a second, 3 s of holding leaves 7 and 2 s leaves 8, while 12 s
// outlasts the budget and must end at zero with the button still down.
TEST_F(SciFiTest, TheBudgetDrainsOneUnitASecondOfFiringAndFiringStopsOnReleaseOrAtZero) {
  const struct {
    const char* what;
    float hold;      // seconds the button is held
    float after;     // seconds played after the release
    float left;      // budget left
    bool stillHeld;  // the button is still down at the end
  } cases[] = {
      {"held 3 s", 3, 0, 7, true},
      {"let go after 2 s", 2, 1, 8, false},
      {"held past the budget", 12, 0, 0, true},
  };
  for (const auto& c : cases) {
    // The rows share one fixture, so the budget and the stop count start afresh for each.
    fire->currentbullet = fire->totalbullet;
    stops = 0;
    TurretFire::x = true;
    runFor(c.hold, kDt);
    TurretFire::x = c.stillHeld;
    runFor(c.after, kDt);
    const bool spent = c.left == 0;
    if (spent) {
      EXPECT_LE(fire->currentbullet, 0) << c.what;
      // The last frame may overshoot zero by a part of its drain, so the budget may end slightly
      // negative but not below -0.04.
      EXPECT_GT(fire->currentbullet, -2 * kDt) << c.what << ": it stops at the frame the budget runs out";
    } else {
      EXPECT_NEAR(fire->currentbullet, c.left, 2 * kDt) << c.what;
    }
    // The bar is clamped at zero although the budget is not: 7 units give 0.7, and a small
    // negative remainder gives 0.
    EXPECT_NEAR(bar->fillAmount, std::max(0.0f, fire->currentbullet) / 10, 1e-4) << c.what;
    const bool firing = c.stillHeld && !spent;
    EXPECT_EQ(fire->isFiring, firing) << c.what;
    EXPECT_EQ(sciFiGun->isFiring(), firing) << c.what;
    EXPECT_EQ(stops, firing ? 0 : 1) << c.what << ": one stop each time firing ends";
    // Ends the firing of a row that finished with the button down. The stop this causes is dropped
    // when the next row resets the count.
    TurretFire::x = false;
    frames(1, kDt);
  }
}

TEST_F(SciFiTest, AnEmptyGunStaysIdleUntilASciFiGunIsChosenAgain) {
  fire->currentbullet = 0;
  TurretFire::x = true;
  frames(10, kDt);
  EXPECT_FALSE(fire->isFiring);
  // Firing never began, so there is no stop to report even though the trigger is held.
  EXPECT_EQ(stops, 0);
  TurretFire::forGunSOUpdate = true;
  frames(1, kDt);
  EXPECT_FALSE(TurretFire::forGunSOUpdate);
  EXPECT_EQ(fire->currentbullet, 10);
  EXPECT_EQ(bar->fillAmount, 1) << "the bar shows the full budget at once";
  // The trigger was never let go, so the refilled gun fires without a new press.
  frames(1, kDt);
  EXPECT_TRUE(fire->isFiring);
}

TEST_F(SciFiTest, ChoosingTheLightningGunWhileFiringStopsTheBeamAndGivesTheLightningGunsBudget) {
  TurretFire::x = true;
  // Leaves about 7 of the beam's 10 units, so the 8 expected below can only come from the
  // lightning gun's asset.
  runFor(3, kDt);
  ASSERT_TRUE(sciFiGun->isFiring());
  sciFiGun->object().parent()->setActive(false);
  lightningGun->object().parent()->setActive(true);
  TurretFire::forGunSOUpdate = true;
  frames(1, kDt);
  // Asked of the old gun directly, because fxController already points at the new one. A beam left
  // running here could no longer be reached through TurretFire.
  EXPECT_FALSE(sciFiGun->isFiring());
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(fire->fxController.get(), lightningGun);
  EXPECT_EQ(fire->sciFiSO, &lightningAsset);
  EXPECT_EQ(fire->currentbullet, 8);
  EXPECT_EQ(fire->damage, 30);
  frames(1, kDt);
  EXPECT_TRUE(lightningGun->isFiring()) << "the button is still held";
}

TEST_F(SciFiTest, TheHudButtonHoldsTheTrigger) {
  auto& button = SceneObject::create("Fire").addComponent<TurretFireIpointerHandler>();
  // The handler sets the static at once, so no frame is needed between the event and the check.
  button.pointerDown({});
  EXPECT_TRUE(TurretFire::x);
  EXPECT_EQ(engine::log::count("OnpointerDown"), 1);
  button.pointerUp({});
  EXPECT_FALSE(TurretFire::x);
  EXPECT_EQ(engine::log::count("Onpointerup"), 1);
}

TEST_F(SciFiTest, TheBeamHurtsWhatItStrikesThroughTheDamageInterface) {
  TurretFire::x = true;
  runFor(1, kDt);
  TurretFire::x = false;
  frames(1, kDt);
  // A strike every 0.1 s of 10 damage each.
  EXPECT_GE(probe->hits, 9);
  // One second holds ten strikes; one more or less is allowed for where the frames fall.
  EXPECT_LE(probe->hits, 11);
  // Tied to the counted hits, so it is exact whatever the count: 10 hits leave 900. The 10 is the
  // SciFiBeam's own damage, not the asset's 20.
  EXPECT_FLOAT_EQ(probe->health, 1000 - 10.0f * static_cast<float>(probe->hits));
}

// The camera stands at the origin with the probe at 5 m and the zombie at 8 m on the same line, so
// the nearer one shields the other.
TEST_F(SciFiTest, TheHitTestHurtsTheEnemyAheadOfTheCamera) {
  SceneObject& camera = SceneObject::create("Camera");
  fire->mainCamera = &camera;
  SceneObject& zombie = SceneObject::create("Zombie");
  zombie.transform().setPosition({0, 0, 8});
  zombie.addComponent<engine::BoxCollider>();
  auto& health = zombie.addComponent<EnemyHealth>();
  health.health = 100;
  frames(1, kDt);
  fire->HitATarget();
  EXPECT_FLOAT_EQ(health.Health(), 100) << "the probe in front takes the ray";
  probe->object().setActive(false);
  frames(1, kDt);
  fire->HitATarget();
  // The hit test uses the damage copied from the sci-fi asset: 100 - 20 = 80.
  EXPECT_FLOAT_EQ(health.Health(), 80);
}

}  // namespace
