// One shot of the weapon in hand: the hit test along the view, the damage, the trace, the blood and
// impact effects, the push (not of interactables), door blocks, the floating damage numbers and the
// zoomed shot's camera shake.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/type.h"
#include "engine/fx/line_renderer.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage_number.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/health/enemy_health.h"
#include "game/interaction/block.h"
#include "game/interaction/interactable.h"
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

// What one hit leaves on each kind of target: the damage through each entry point, the blood of an
// enemy of the game's own stack, the impact of a damageable thing without an AI agent, the number of an
// AI agent, and the push of a free body.
struct HitCase {
  const char* what;
  bool enemyHealth, aiAgent, prop, noNumbers, freeBody;
  bool blood, impact, number;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class HitTest : public ShotTest, public ::testing::WithParamInterface<HitCase> {
 protected:
  HitTest() {
    gun->blood = &blood;
    gun->Impact = &impact;
  }
  engine::Template blood{SceneObject::createDetached("Blood")};
  engine::Template impact{SceneObject::createDetached("Impact")};
};

TEST_P(HitTest, AHitDamagesThroughEveryEntryPointAndLeavesItsEffects) {
  const HitCase& c = GetParam();
  SceneObject& hit = target("Target");
  EnemyHealth* health = nullptr;
  if (c.enemyHealth) {
    health = &hit.addComponent<EnemyHealth>();
    health->health = 100;
  }
  engine::AiAgent* ai = c.aiAgent ? &hit.addComponent<engine::AiAgent>() : nullptr;
  if (ai) ai->health = 1000;
  DamageProbe* probe = c.prop ? &hit.addComponent<DamageProbe>() : nullptr;
  if (c.noNumbers) hit.addComponent<DontSpawnNumbers>();
  engine::RigidBody* body = c.freeBody ? &hit.addComponent<engine::RigidBody>() : nullptr;
  if (body) body->useGravity = false;
  frames(1);

  gun->HitATarget();
  if (health) {
    EXPECT_FLOAT_EQ(health->Health(), 60);
  }
  if (ai) {
    EXPECT_FLOAT_EQ(ai->health, 960);
  }
  if (probe) {
    EXPECT_EQ(probe->hits, 1);
  }
  SceneObject* bled = engine::findObject("Blood");
  EXPECT_EQ(bled != nullptr, c.blood);
  EXPECT_EQ(engine::findObject("Impact") != nullptr, c.impact);
  EXPECT_EQ(!numbersShown().empty(), c.number);
  if (bled) {
    // At the hit point on the near face, turned along its normal (towards the shooter).
    EXPECT_NEAR(bled->transform().position().z, 9, 1e-3);
    EXPECT_NEAR(glm::dot(bled->transform().forward(), engine::Vec3(0, 0, -1)), 1, 1e-4);
  }
  if (body) {
    frames(1, 0.02f);
    EXPECT_GT(body->velocity().z, 0) << "pushed along the shot";
  }
  runFor(2.1f);
  EXPECT_EQ(engine::findObject("Blood"), nullptr) << "blood lives 2 s";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, HitTest,
    ::testing::Values(
        // what, then on the target: EnemyHealth, AI agent, other damageable, DontSpawnNumbers, free body;
        // then what the hit leaves: blood, impact, number
        HitCase{"an enemy of the game's own stack", true, false, false, false, false, true, true, false},
        HitCase{"an enemy with an AI agent too", true, true, false, false, false, true, false, true},
        HitCase{"an AI enemy", false, true, false, false, false, false, false, true},
        HitCase{"a damageable prop", false, false, true, false, false, false, true, false},
        HitCase{"an enemy that shows no numbers", true, true, false, true, true, true, false, false},
        HitCase{"a wall", false, false, false, false, false, false, false, false}));

// The push is an ordinary force of impactForce along the shot, applied for one physics step.
TEST_F(ShotTest, TheShotPushesAFreeBodyWithItsImpactForce) {
  const struct { float force, mass; } cases[] = {{25, 1}, {25, 5}, {100, 2}};
  for (const auto& c : cases) {
    SceneObject& crate = target("Crate");
    auto& body = crate.addComponent<engine::RigidBody>();
    body.mass = c.mass;
    body.useGravity = false;
    gun->impactForce = c.force;
    frames(1, 0.02f);
    gun->HitATarget();
    frames(1, 0.02f);  // one physics step of 0.02 s
    const engine::Vec3 v = body.velocity();
    EXPECT_NEAR(v.z, c.force / c.mass * 0.02f, 1e-4) << c.force << " on " << c.mass << " kg";
    EXPECT_NEAR(v.x, 0, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    engine::destroy(crate);
    frames(1, 0.02f);
  }
}

TEST_F(ShotTest, AnInteractableIsNotPushed) {
  SceneObject& box = target("AmmoBox");
  auto& body = box.addComponent<engine::RigidBody>();
  body.useGravity = false;
  box.addComponent<Interactable>();
  frames(1, 0.02f);
  gun->HitATarget();
  frames(2, 0.02f);
  EXPECT_EQ(body.velocity().z, 0);
}

TEST_F(ShotTest, AShotCostsADoorBlockTwentyHealth) {
  auto& block = target("Block").addComponent<Tessik::Block>();
  frames(1);
  gun->HitATarget();
  EXPECT_FLOAT_EQ(block.Health, 55);
}

TEST_F(ShotTest, AZoomedShotShakesTheCameraThenHitsAfterAMoment) {
  auto& probe = target("Barrel").addComponent<DamageProbe>();
  gun->MuzzleFlash1 = part("MuzzleFlash", false);
  frames(1);
  ASSERT_TRUE(engine::invokeMethod(*gun, "HitTargetWhenZoomed"));
  EXPECT_TRUE(camera->canShake);
  frames(4, 0.01f);
  EXPECT_EQ(probe.hits, 0);
  frames(2, 0.01f);
  EXPECT_FALSE(camera->canShake);
  EXPECT_EQ(probe.hits, 1);
  EXPECT_FALSE(gun->MuzzleFlash1->activeSelf()) << "a zoomed shot shows no muzzle flash";
}

}  // namespace
