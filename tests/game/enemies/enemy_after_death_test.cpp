// The after-death of enemies driven by the enemy-AI package: one dissolve routine per frame from the
// death notification, the kill counted once and the enemy destroyed 4 s after its death.
#include "game/enemies/health/enemy_after_death.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/renderer.h"
#include "game/core/score_manager.h"
#include "game/enemies/waves/wave_spawner.h"
#include "support/frame_steps.h"

namespace {

// The renderer sits on a child object, so the component has to reach below the enemy's root to
// dissolve the body.
class EnemyAfterDeathTest : public FrameStepsTest {
 protected:
  void SetUp() override {
    // These counters are static and outlive a test, so each test starts from known values: a
    // single kill shows as 3 to 2 and as 0 to 10.
    WaveSpawner::EnemiesAlive = 3;
    ScoreManager::score = 0;
    enemy = &engine::SceneObject::create("RoadZombie");
    enemy->transform().setPosition({4, 0, 2});
    renderer = &engine::SceneObject::create("Body", enemy).addComponent<engine::Renderer>();
    after = &enemy->addComponent<EnemyAfterDeath>();
    // One frame passes before any death notification, so the times in the tests run from the
    // notification and not from the enemy's creation.
    frames(1, kDt);
  }

  // The amount is read from the renderer's property block, which is where the dissolve routines
  // write it.
  float dissolve() const {
    engine::MaterialPropertyBlock block;
    renderer->getPropertyBlock(block);
    return block.getFloat("_DissolveAmount");
  }

  engine::SceneObject* enemy = nullptr;
  engine::Renderer* renderer = nullptr;
  EnemyAfterDeath* after = nullptr;
};

TEST_F(EnemyAfterDeathTest, TheKillCountsOnceAndTheEnemyGoesFourSecondsAfterItsDeath) {
  // The Ref turns false once the enemy is destroyed, so it can still be tested then, when the raw
  // pointer no longer may be used.
  engine::Ref<engine::SceneObject> ref(enemy);
  after->disolveMethod();
  EXPECT_TRUE(after->enemyDisappear);
  advance(2 - kDt);
  // Asks whether a block exists at all, which shows that nothing was written yet, not merely that
  // the amount is small.
  EXPECT_FALSE(renderer->hasPropertyBlock());
  frames(1, kDt);  // 2 s: the first routine writes its first step
  // With frames of 0.05 s one step is 0.015, so the amount is 0.115 here and 0.16 after four
  // steps.
  EXPECT_NEAR(dissolve(), 0.1f + kDt * 0.3f, 1e-5f);
  frames(3, kDt);  // then one more step a frame, one per routine started a frame later
  EXPECT_NEAR(dissolve(), 0.1f + 4 * kDt * 0.3f, 1e-5f);
  // 2 s, three more frames and this stretch add up to one frame short of 4 s, so the enemy must
  // still exist and nothing may be counted yet.
  advance(2 - 4 * kDt);  // 3.95 s
  ASSERT_TRUE(ref);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 3);
  EXPECT_EQ(ScoreManager::score, 0);
  frames(1, kDt);  // 4 s
  EXPECT_FALSE(ref);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 2);
  EXPECT_EQ(ScoreManager::score, 10);
  // Routines were started on many frames; another second shows that none of them counts the kill
  // again.
  advance(1);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 2);
  EXPECT_EQ(ScoreManager::score, 10);
}

TEST_F(EnemyAfterDeathTest, TwoDeathNotificationsInOneFrameStillCountOnce) {
  engine::Ref<engine::SceneObject> ref(enemy);
  after->disolveMethod();
  // If each notification counted, EnemiesAlive would fall to 1 and the score would reach 20.
  after->disolveMethod();
  advance(4.5f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 2);
  EXPECT_EQ(ScoreManager::score, 10);
}

TEST_F(EnemyAfterDeathTest, TheGiftIsDroppedWhereTheEnemyStands) {
  // The pickup is built outside the scene and then handed to the template, so the search through
  // the roots below can find only the dropped copy.
  auto pickup = engine::SceneObject::createDetached("HealthPack");
  // The turn makes the rotation check meaningful: a drop that kept the template's own rotation
  // would be 45 degrees off the identity expected below.
  pickup->transform().setEulerAngles({0, 45, 0});
  engine::Template gift(std::move(pickup));
  after->giftprefab = &gift;
  after->GiftAfterDeath();
  engine::SceneObject* dropped = nullptr;
  // Matching the start of the name also accepts a copy whose name has something appended.
  for (const auto& root : rt.scene().roots())
    if (root->name().starts_with("HealthPack")) dropped = root.get();
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->transform().position(), (engine::Vec3{4, 0, 2}));
  EXPECT_NEAR(engine::angleDegrees(dropped->transform().rotation(), engine::Quat{1, 0, 0, 0}), 0, 1e-3f);
}

}  // namespace
