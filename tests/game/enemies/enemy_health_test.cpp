// Enemy health, damage and death: the hit, the bar, the scream, the death sequence and its timeline,
// and the reset of a pooled enemy.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "game/core/score_manager.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/player/player_health.h"
#include "game/weapons/gun_controller.h"
#include "support/frame_steps.h"
#include "support/zombie_rig.h"

namespace {

constexpr const char* kHitLine = "enemy per hamla hua hai ";

class EnemyHealthTest : public FrameStepsTest {
 protected:
  void SetUp() override {
    WaveSpawner::EnemiesAlive = 5;
    ScoreManager::score = 0;
    engine::SceneObject& player = engine::SceneObject::create("Player");
    player.setTag("Player");
    playerHealth = &player.addComponent<PlayerHealth>();
    z = zombierig::build(*asset, hitSound, {.withBehaviour = false});
    frames(1, kDt);  // the first frame runs Init: Health = startHealth = 100
  }

  static float dissolve(const zombierig::Parts& p) {
    engine::MaterialPropertyBlock block;
    p.renderer->getPropertyBlock(block);
    return block.getFloat("_DissolveAmount");
  }

  std::unique_ptr<engine::AnimationControllerAsset> asset = zombierig::controller();
  engine::AudioClip hitSound;
  PlayerHealth* playerHealth = nullptr;
  zombierig::Parts z;
};

TEST_F(EnemyHealthTest, InitFindsThePartnersAndTakesTheStartingHealth) {
  EXPECT_EQ(z.health->Health(), 100);
  EXPECT_EQ(z.health->startHealth, 100);
  EXPECT_EQ(z.health->playerHealth.get(), playerHealth);
  EXPECT_EQ(z.health->enemyMOV.get(), z.movement);
  EXPECT_EQ(z.health->anim.get(), z.anim);
  EXPECT_EQ(z.health->changeMaterial.get(), z.root->getComponent<changeMaterial>());
  EXPECT_EQ(z.health->EnemyRigidbody.get(), z.body);
  EXPECT_EQ(z.health->enemyAudio.get(), z.audio);
  EXPECT_EQ(z.health->healthBarObject.get(), z.canvas);
  EXPECT_EQ(z.health->_renderer.get(), z.renderer);
  EXPECT_EQ(z.health->mainGunScript.get(), nullptr);  // no weapon in this scene
}

TEST_F(EnemyHealthTest, AHitOnADeadEnemyOnlyTurnsItsAgentOff) {
  for (float health : {0.0f, -20.0f}) {
    SCOPED_TRACE(health);
    z.health->SetHealth(health);
    z.nav->setEnabled(true);
    engine::log::clearCaptured();
    z.health->TakeDamage(10);
    EXPECT_FALSE(z.nav->enabled());
    EXPECT_EQ(z.health->Health(), health);
    EXPECT_EQ(engine::log::count(kHitLine), 0);
    EXPECT_FALSE(z.audio->isPlaying());
    EXPECT_FALSE(z.canvas->enabled());
    EXPECT_EQ(WaveSpawner::EnemiesAlive, 5);
    EXPECT_EQ(ScoreManager::score, 0);
  }
}

TEST_F(EnemyHealthTest, DamageLowersHealthAndKillsAtZeroOrBelow) {
  struct Case {
    float damage;
    float health;
    bool dead;
  };
  // Exactly 0 kills; overkill leaves the health (and the bar's fill) negative.
  for (const Case& c : {Case{10, 90, false}, Case{99.5f, 0.5f, false}, Case{100, 0, true}, Case{150, -50, true}}) {
    SCOPED_TRACE(c.damage);
    WaveSpawner::EnemiesAlive = 5;
    ScoreManager::score = 0;
    z.health->SetHealth(100);
    z.box->setEnabled(true);
    z.audio->stop();
    engine::log::clearCaptured();
    z.health->TakeDamage(c.damage);
    EXPECT_FLOAT_EQ(z.health->Health(), c.health);
    EXPECT_FLOAT_EQ(z.bar->fillAmount, c.health / 100);
    EXPECT_EQ(engine::log::count(kHitLine), 1);
    EXPECT_EQ(engine::log::count("you can play animation of hit"), 1);
    EXPECT_TRUE(z.audio->isPlaying());
    EXPECT_EQ(WaveSpawner::EnemiesAlive, c.dead ? 4 : 5);
    EXPECT_EQ(ScoreManager::score, c.dead ? 10 : 0);
    EXPECT_EQ(z.box->enabled(), !c.dead);
    EXPECT_EQ(engine::log::count("Zombie Enemy DEAD"), c.dead ? 1 : 0);
  }
}

TEST_F(EnemyHealthTest, AHitLeavingFiftyOrLessShowsTheWeaponsHitOverlay) {
  auto& images = engine::SceneObject::create("ShootingImage");
  images.setActive(false);
  auto& gun = engine::SceneObject::create("AssaultRifle").addComponent<Gun_Controller>();
  gun.setEnabled(false);  // only its overlay routine takes part
  gun.shootingImages = &images;
  struct Case {
    float damage;  // from 200
    bool shown;
  };
  // An absolute threshold, whatever the starting health (200 here): 50 left shows it, 50.5 or 80 do
  // not, and neither does anything above half health.
  for (const Case& c : {Case{150, true}, Case{149.5f, false}, Case{120, false}, Case{200, true}}) {
    SCOPED_TRACE(c.damage);
    zombierig::Parts other = zombierig::build(*asset, hitSound, {.withBehaviour = false, .startHealth = 200});
    frames(1, kDt);
    ASSERT_EQ(other.health->mainGunScript.get(), &gun);
    other.health->TakeDamage(c.damage);
    advance(0.25f);
    EXPECT_FALSE(images.activeSelf());
    advance(0.05f);
    EXPECT_EQ(images.activeSelf(), c.shown);
    advance(0.95f);
    EXPECT_EQ(images.activeSelf(), c.shown);
    advance(0.05f);
    EXPECT_FALSE(images.activeSelf());
    engine::destroy(*other.root);
  }
}

TEST_F(EnemyHealthTest, EveryHitFlashesTheBarForItsOwnSixTenths) {
  z.health->TakeDamage(10);
  EXPECT_TRUE(z.canvas->enabled());
  advance(0.4f);
  z.health->TakeDamage(10);
  advance(0.15f);  // 0.55 s
  EXPECT_TRUE(z.canvas->enabled());
  advance(0.05f);  // 0.6 s: the first hit's routine hides it, 0.2 s after the second hit
  EXPECT_FALSE(z.canvas->enabled());
  advance(0.2f);  // 0.8 s: shown again by hand; the second hit's routine is still waiting
  z.canvas->setEnabled(true);
  advance(0.15f);
  EXPECT_TRUE(z.canvas->enabled());
  advance(0.05f);  // 1.0 s
  EXPECT_FALSE(z.canvas->enabled());
}

TEST_F(EnemyHealthTest, EachHitScreamsAndHoldsTheAgentForHalfASecond) {
  z.health->TakeDamage(100);  // the killing hit screams too
  EXPECT_TRUE(z.anim->getBool("Scream"));
  EXPECT_FALSE(z.nav->enabled());
  advance(0.45f);
  EXPECT_TRUE(z.anim->getBool("Scream"));
  advance(0.05f);
  EXPECT_FALSE(z.anim->getBool("Scream"));
  // Switched back on for the dead enemy, whose speed is 0 by then.
  EXPECT_TRUE(z.nav->enabled());
  EXPECT_EQ(z.nav->speed, 0);
}

TEST_F(EnemyHealthTest, TheKillingHitIsCountedOnce) {
  z.health->TakeDamage(60);
  z.health->TakeDamage(60);
  z.health->TakeDamage(60);
  advance(0.5f);
  z.health->TakeDamage(60);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 4);
  EXPECT_EQ(ScoreManager::score, 10);
  EXPECT_EQ(engine::log::count(kHitLine), 2);
  EXPECT_EQ(engine::log::count("Zombie Enemy DEAD"), 1);
}

TEST_F(EnemyHealthTest, EnemyDeathCalledDirectlyScoresButLeavesTheCountToItsCaller) {
  z.health->SetHealth(0);
  z.health->EnemyDeath();
  EXPECT_EQ(ScoreManager::score, 10);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 5);
  EXPECT_FALSE(z.box->enabled());
  EXPECT_FALSE(z.sphere->enabled());
  EXPECT_FALSE(z.nav->enabled());
  EXPECT_EQ(z.nav->speed, 0);
  EXPECT_FALSE(z.shadow->activeSelf());
  EXPECT_TRUE(z.body->isKinematic);
  EXPECT_TRUE(z.body->freezeRotation);
  EXPECT_FALSE(z.anim->enabled());
  EXPECT_EQ(engine::log::count("Zombie Enemy DEAD"), 1);
}

TEST_F(EnemyHealthTest, TheBodyDissolvesOnceAFrameAndIsDeactivatedTwoSecondsAfterDeath) {
  z.health->TakeDamage(100);
  EXPECT_EQ(dissolve(z), 0);
  // From 0.1, one fixed step times DisolveSpeed per frame, whatever the frame time.
  for (int frame = 1; frame <= 5; ++frame) {
    frames(1, kDt);
    EXPECT_NEAR(dissolve(z), 0.1f + frame * engine::fixedDeltaTime() * 0.3f, 1e-5f);
  }
  advance(1.2f);  // 1.45 s
  EXPECT_EQ(engine::log::count("disolve is called"), 0);
  frames(1, kDt);  // 1.5 s
  EXPECT_EQ(engine::log::count("disolve is called"), 1);
  advance(0.45f);  // 1.95 s
  EXPECT_TRUE(z.root->activeSelf());
  EXPECT_EQ(engine::log::count("newvoid is called"), 0);
  frames(1, kDt);  // 2.0 s
  EXPECT_FALSE(z.root->activeSelf());
  EXPECT_EQ(engine::log::count("newvoid is called"), 1);
}

TEST_F(EnemyHealthTest, APooledEnemyIsRestoredHalfASecondAfterItsActivation) {
  // An enemy that starts with 60: the reset fills it to 100 all the same.
  zombierig::Parts p = zombierig::build(*asset, hitSound, {.startHealth = 60});
  advance(0.5f);
  p.health->TakeDamage(120);
  advance(2.0f);
  ASSERT_FALSE(p.root->activeSelf());
  engine::log::clearCaptured();

  p.root->setActive(true);
  advance(0.45f);
  // Still dead: hits are ignored and the dissolve grows again from 0.1.
  p.health->TakeDamage(10);
  EXPECT_EQ(p.health->Health(), -20);
  EXPECT_EQ(engine::log::count(kHitLine), 0);
  EXPECT_GT(dissolve(p), 0.1f);
  EXPECT_LT(dissolve(p), 0.1f + 10 * engine::fixedDeltaTime() * 0.3f);
  EXPECT_EQ(engine::log::count("health filled"), 0);

  frames(1, kDt);  // 0.5 s
  EXPECT_EQ(engine::log::count("health filled"), 1);
  EXPECT_EQ(p.health->Health(), 100);  // a fixed 100, not startHealth
  EXPECT_EQ(dissolve(p), 0);
  EXPECT_TRUE(p.nav->enabled());
  EXPECT_EQ(p.nav->speed, 1.5f);
  EXPECT_TRUE(p.movement->enabled());
  EXPECT_TRUE(p.anim->enabled());
  EXPECT_TRUE(p.shadow->activeSelf());
  EXPECT_TRUE(p.box->enabled());
  EXPECT_TRUE(p.sphere->enabled());
  // Untouched by the reset.
  EXPECT_TRUE(p.body->isKinematic);
  EXPECT_FLOAT_EQ(p.bar->fillAmount, -20.0f / 60);
  EXPECT_EQ(p.health->startHealth, 60);
  frames(3, kDt);
  EXPECT_EQ(dissolve(p), 0);  // alive again: no more dissolve
}

}  // namespace
