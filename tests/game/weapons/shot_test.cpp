// One shot of the weapon in hand: the hit test along the view, the damage, the trace, the blood and
// impact effects, the push, the floating damage numbers and the zoomed shot's camera shake.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "support/damage_probe.h"
#include "support/weapon_fixture.h"

namespace {

using engine::SceneObject;
using gwtest::DamageProbe;
using gwtest::ShotTest;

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
