// Around the game's own player: health packs, the stored booster, the flashlight, vibration by the
// settings switch, and the random push of loose debris.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/packages/device.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/core/player_settings_asset.h"
#include "game/player/flash_light.h"
#include "game/player/force.h"
#include "game/player/health_pack.h"
#include "game/player/vibrating.h"
#include "support/engine_test.h"
#include "support/player_rig.h"

namespace {

using engine::SceneObject;

// The indicator and the lamp are found by child index, so the inactive placeholder children must
// exist before a test looks them up. Tests run frames or call a component directly, then read the
// result from health, active flags, the log or the device.
class PickupsTest : public gwtest::EngineTest {
 protected:
  PickupsTest() {
    hud = &SceneObject::create("Hud Canvas");
    for (int i = 0; i < 8; ++i) SceneObject::create("Child", hud).setActive(false);
    const gwtest::PlayerRig rig = gwtest::makePlayer([](PlayerHealth&) {});
    player = rig.player;
    health = rig.health;
    player->addComponent<engine::CharacterController>();  // what touches the pack in a level
    for (int i = 0; i < 5; ++i) SceneObject::create("Child", player).setActive(false);
    frames(1, 0.02f);
    // Set after the first frame, so that whatever runs in that frame cannot change the starting
    // 40.
    health->currentHealth = 40;
  }

  SceneObject& pack(engine::Vec3 at) {
    auto& o = SceneObject::create("HealthPack");
    o.transform().setPosition(at);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.isTrigger = true;
    o.addComponent<HealthPack>();
    return o;
  }
  bool indicatorShown() const { return hud->child(kHealthPickupIndicator)->activeSelf(); }

  SceneObject* hud = nullptr;
  SceneObject* player = nullptr;
  PlayerHealth* health = nullptr;
  PlayerSettingsDataAssets settings;
};

TEST_F(PickupsTest, APackHealsThePlayerByItsFullAmountOnTouchAndGoes) {
  health->currentHealth = 90;  // no cap at 100
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  engine::Ref<SceneObject> p = &pack(player->transform().position());
  frames(2, 0.02f);
  EXPECT_EQ(health->currentHealth, 190);
  EXPECT_TRUE(indicatorShown());
  EXPECT_FALSE(p) << "the pack is destroyed";
  EXPECT_EQ(engine::log::count("health mil gaya HA HA HA"), 1);
}

TEST_F(PickupsTest, APackTouchedByAnythingElseStays) {
  // The crate overlaps the pack 10 m away from the player. Being kinematic it does not fall, so
  // the overlap lasts through the three frames.
  auto& crate = SceneObject::create("Crate");
  crate.transform().setPosition({10, 0, 0});
  crate.addComponent<engine::SphereCollider>().radius = 0.5f;
  crate.addComponent<engine::RigidBody>().isKinematic = true;
  engine::Ref<SceneObject> p = &pack({10, 0, 0});
  frames(3, 0.02f);
  EXPECT_TRUE(p);
  EXPECT_EQ(health->currentHealth, 40);
  EXPECT_FALSE(indicatorShown());
}

TEST_F(PickupsTest, TheBoosterSpendsOneStoredBoosterAndDoesNothingWithNone) {
  auto& booster = hud->addComponent<HealthBooster>();
  booster.playerobject = &settings;
  frames(1, 0.02f);
  struct Case {
    int stock, health, stockAfter;
    bool indicator;
  };
  // The booster adds 100 and takes one from the stock: 40 becomes 140 while a stock of 2 falls to
  // 1. With none stored, health, stock and indicator stay as they were.
  for (const Case& c : {Case{2, 140, 1, true}, Case{1, 140, 0, true}, Case{0, 40, 0, false}}) {
    settings.healthBooster = c.stock;
    health->currentHealth = 40;
    // Hidden again before the call, so a shown indicator comes from this case and not the previous
    // one.
    hud->child(kHealthPickupIndicator)->setActive(false);
    booster.IncreaseHealth();
    EXPECT_EQ(health->currentHealth, c.health) << "stock " << c.stock;
    EXPECT_EQ(settings.healthBooster, c.stockAfter) << "stock " << c.stock;
    EXPECT_EQ(indicatorShown(), c.indicator) << "stock " << c.stock;
  }
  // Full health is not a reason to refuse: the booster adds its 100 on top.
  settings.healthBooster = 1;
  health->currentHealth = 100;
  booster.IncreaseHealth();
  EXPECT_EQ(health->currentHealth, 200);
}

TEST_F(PickupsTest, TheFlashlightIsOnExactlyWhileToggledOn) {
  auto& light = hud->addComponent<FlashLight>();
  SceneObject* lamp = player->child(kPlayerFlashlight);
  // The cases run on from one another and end with the lamp on, the state the check after the loop
  // needs.
  for (bool on : {true, false, true}) {
    light.flashLightEnable();
    frames(1, 0.02f);
    EXPECT_EQ(lamp->activeSelf(), on);
  }
  lamp->setActive(false);  // whatever else switches it, the toggle wins on the next frame
  frames(1, 0.02f);
  EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(PickupsTest, VibrationFollowsTheSettingsSwitchEveryFrame) {
  // The child is inactive while the component is added and is switched on after playerSettings is
  // set, so no frame runs the component without its settings.
  auto& vibrator = player->child(3)->addComponent<Vibrating>();
  vibrator.playerSettings = &settings;
  player->child(3)->setActive(true);
  settings.Vibration = false;
  frames(3, 0.02f);
  EXPECT_EQ(engine::device().vibrationCount(), 0);
  EXPECT_EQ(engine::log::count("vibration is off"), 3);
  settings.Vibration = true;
  frames(2, 0.02f);
  EXPECT_EQ(engine::device().vibrationCount(), 2);
  EXPECT_EQ(engine::device().lastVibrationMilliseconds(), 50);
  EXPECT_EQ(engine::log::count("vibratoe chalu hua tha"), 2);
  player->child(3)->setActive(false);
  frames(2, 0.02f);
  EXPECT_EQ(engine::device().vibrationCount(), 2) << "nothing while disabled";
}

TEST_F(PickupsTest, DebrisGetsARandomPushWithinItsRanges) {
  engine::random::seed(7);
  float widest = 0;
  for (int i = 0; i < 20; ++i) {
    auto& shell = SceneObject::create("Shell");
    // The shells hang 1 m apart with a radius of 0.05, so they do not touch one another, and with
    // gravity off the velocity read is the push alone.
    shell.transform().setPosition({0, 50, static_cast<float>(i)});
    auto& body = shell.addComponent<engine::RigidBody>();
    body.useGravity = false;
    shell.addComponent<engine::SphereCollider>().radius = 0.05f;
    auto& f = shell.addComponent<Force>();
    f.upForce = 2;
    f.sideForce = 0.5f;
    frames(1, 0.02f);
    const engine::Vec3 v = body.velocity();
    // Upward the range is half of upForce to all of it, 1 to 2; sideways it is up to sideForce
    // either way, -0.5 to 0.5.
    EXPECT_GE(v.y, 1.0f);
    EXPECT_LE(v.y, 2.0f);
    EXPECT_LE(std::abs(v.x), 0.5f);
    EXPECT_LE(std::abs(v.z), 0.5f);
    widest = std::max(widest, std::abs(v.x));
  }
  // A sideways push stuck at zero would pass the range checks above, so the widest of the twenty
  // must also be clearly above zero.
  EXPECT_GT(widest, 0.1f) << "the sideways push varies";
}

}  // namespace
