/*
 * Steps an AiAgent through simulated time on a small floor and checks its health, states, walking,
 * blows and combat text. The fixture supplies what the agent acts on: a navigable world, a
 * two-state animation controller, a player object and a damage handler that adds up what the
 * player takes. Each test places a "Boss" with spawnEnemy, then advances time with frames or
 * runFor before it looks at the result. The agent's callbacks count deaths and blows in the
 * fixture, so a test that spawns several enemies has to reset those counters itself.
 */
#include "engine/packages/ai_agent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_settings.h"
#include "engine/nav/nav_world.h"
#include "engine/packages/damage.h"
#include "engine/packages/damage_number.h"
#include "support/engine_test.h"

namespace {

using engine::AiAgent;
using engine::AttackerType;
using engine::Vec3;

// Leaves out y, so a difference in height does not count towards a range: (0, 5, 0) and (3, 0, 4)
// are 5 apart.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class AiAgentTest : public gwtest::EngineTest {
 protected:
  AiAgentTest() {
    // These settings are reached through a free function rather than through rt, so they go back
    // to their defaults before the floor is built, and values left by another test cannot shape
    // this one.
    engine::navSettings() = engine::NavSettings{};
    engine::NavGeometry floor;
    floor.addBox({0, -0.5f, 0}, {20, 0.5f, 20});
    EXPECT_TRUE(rt.service<engine::NavWorld>().build(floor));
    // The target is compared by address. The player pointer is still null here and is filled in at
    // the end of the constructor; damage to other objects is dropped.
    engine::setDamageHandler([this](engine::SceneObject& target, float amount) {
      if (&target == player) playerDamage += amount;
    });

    // The package's controller: "Attack" plays a 0.6 s blow whose event lands at 0.3 s.
    attackClip.length = 0.6f;
    attackClip.loop = false;
    engine::AnimationEvent blow;
    blow.time = 0.3f;
    blow.method = "AttackHit";
    attackClip.events.push_back(blow);
    controller.setAssetName("EnemyAI");
    // The tests read "Use Hit" and set "Entry" by these exact names. No transition below depends
    // on any of the three, so they report or steer the agent without changing the controller's own
    // state.
    for (const char* b : {"Use Hit", "Entry", "Idle Active"})
      controller.parameters.push_back({b, engine::ParameterType::Bool, 0});
    controller.parameters.push_back({"Speed", engine::ParameterType::Float, 0});
    controller.parameters.push_back({"Attack", engine::ParameterType::Trigger, 0});
    engine::AnimationLayer layer;
    engine::AnimationState idle;
    idle.name = "Idle";
    engine::AnimationState attack;
    attack.name = "Blow";
    attack.clip = &attackClip;
    layer.states = {idle, attack};
    engine::AnimationTransition start;
    start.from = "Idle";
    start.to = "Blow";
    start.conditions.push_back({"Attack", engine::ConditionMode::If, 0});
    engine::AnimationTransition back;
    // The way back has no condition, only an exit time, so a blow ends by itself. The 0.6 s clip
    // is shorter than the 1 s attack interval set in spawnEnemy, which leaves room to return to
    // Idle before the next trigger.
    back.from = "Blow";
    back.to = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    layer.transitions = {start, back};
    controller.layers.push_back(layer);

    player = &engine::SceneObject::create("Player");
    player->setTag("Player");
  }
  // The handler captures this fixture, so it has to be removed before the fixture is gone; later
  // damage would otherwise write into a dead object.
  ~AiAgentTest() override { engine::setDamageHandler(nullptr); }

  // Makes an enemy whose numbers the tests build on. The stopping distance of 1 is below the
  // attack range of 1.8, so an agent that has walked up to the player stands close enough to
  // strike. With a detection range of 10, players at 12 and 15 go unnoticed while those at 8 and 3
  // are seen. Passing false for animated leaves out the animation controller.
  AiAgent& spawnEnemy(const Vec3& at, bool animated = true) {
    auto& o = engine::SceneObject::create("Boss");
    o.transform().setPosition(at);
    auto& nav = o.addComponent<engine::NavAgent>();
    nav.radius = 0.4f;
    nav.stoppingDistance = 1;
    if (animated) o.addComponent<engine::AnimationController>().controller = &controller;
    auto& ai = o.addComponent<AiAgent>();
    ai.attackDamage = 10;
    ai.attackInterval = 1;
    ai.detectionRange = 10;
    ai.attackRange = 1.8f;
    ai.onDeath.add([this] { ++deaths; });
    ai.onAttack.add([this] { ++blows; });
    return ai;
  }

  engine::AnimationClip attackClip;
  engine::AnimationControllerAsset controller;
  engine::SceneObject* player = nullptr;
  float playerDamage = 0;
  int deaths = 0;
  int blows = 0;
};

// Health is left at its default, which the cases show to be 100: a hit of 30 leaves 70, and 60
// then 40 reach zero exactly. Damage past zero stops at 0, so 150 then 20 does not give -70.
// Neither a later hit nor kill() on a dead agent may raise onDeath again.
TEST_F(AiAgentTest, DamageLowersHealthAndDeathIsRaisedOnce) {
  struct Case {
    const char* name;
    std::vector<float> hits;
    bool killAfter;
    float health;
    bool dead;
  } cases[] = {
      {"one hit", {30}, false, 70, false},
      {"exactly to zero", {60, 40}, false, 0, true},
      {"past zero, then more", {150, 20}, false, 0, true},
      {"killed", {10}, true, 0, true},
      {"killed when dead", {200}, true, 0, true},
  };
  for (const Case& c : cases) {
    deaths = 0;
    AiAgent& ai = spawnEnemy({0, 0, 0});
    for (float h : c.hits) ai.damage(h, AttackerType::Player, &player->transform(), 200, false);
    if (c.killAfter) ai.kill();
    EXPECT_EQ(ai.health, c.health) << c.name;
    EXPECT_EQ(ai.isDead(), c.dead) << c.name;
    EXPECT_EQ(deaths, c.dead ? 1 : 0) << c.name;
    // Death lets the body go: no more walking or animating.
    EXPECT_EQ(ai.navAgent()->enabled(), !c.dead) << c.name;
    EXPECT_EQ(ai.animator()->enabled(), !c.dead) << c.name;
    // Removes the body and lets a frame pass, so the next case starts without the previous enemy
    // at the same spot.
    engine::destroy(ai.object());
    frames(1);
  }
}

// Runs three phases per case: 2 s with the player at 12, out of range; 4 s with the player at 8,
// in which the agent has to cover at least 8 - 1.8 = 6.2 units; then 3 s of counted blows. The
// case without a controller has no animation event to time its blows, yet must meet the same
// limits.
TEST_F(AiAgentTest, NoticesThePlayerInRangeChasesAndAttacksByItsAnimationEvent) {
  struct Case {
    const char* name;
    bool animated;
  } cases[] = {{"with its controller", true}, {"without a controller", false}};
  for (const Case& c : cases) {
    player->transform().setPosition({12, 0, 0});
    AiAgent& ai = spawnEnemy({0, 0, 0}, c.animated);
    runFor(2);
    EXPECT_EQ(ai.state(), AiAgent::State::Idle) << c.name << ": the player is out of range";
    EXPECT_LT(flatDistance(ai.transform().position(), {0, 0, 0}), 0.01f) << c.name;

    player->transform().setPosition({8, 0, 0});
    runFor(4);
    EXPECT_EQ(ai.state(), AiAgent::State::Attack) << c.name;
    EXPECT_LE(flatDistance(ai.transform().position(), player->transform().position()), ai.attackRange) << c.name;
    EXPECT_GT(ai.transform().forward().x, 0.9f) << c.name << ": faces the player";
    // Blows struck on arrival are dropped, so only steady attacking is counted: 3 s at one per
    // second gives 3, with one more or less at the edges. Both counters are reset together because
    // the damage is compared with the blows, for example 3 * 10 = 30.
    blows = 0;
    playerDamage = 0;
    runFor(3);
    EXPECT_NEAR(blows, 3, 1) << c.name << ": one blow per attack interval";
    EXPECT_EQ(playerDamage, blows * ai.attackDamage) << c.name;
    engine::destroy(ai.object());
    frames(1);
  }
}

TEST_F(AiAgentTest, HitsAlertAndHoldItAndAnEntryAnimationHoldsIt) {
  player->transform().setPosition({15, 0, 0});  // out of range
  AiAgent& ai = spawnEnemy({0, 0, 0});
  // The reaction of 0.5 s sets the waits below: "Use Hit" is up one frame after the hit and down
  // again after 0.6 s. The next 0.5 s gives the agent time to start walking. At 15 units the
  // player is beyond the detection range of 10, so only the hit can have caused the chase.
  ai.hitReactionTime = 0.5f;
  frames(1);
  ai.damage(10, AttackerType::Player, &player->transform(), 0, false);
  frames(1);
  EXPECT_EQ(ai.state(), AiAgent::State::Hit);
  EXPECT_TRUE(ai.animator()->getBool("Use Hit"));
  runFor(0.6f);
  EXPECT_FALSE(ai.animator()->getBool("Use Hit"));
  runFor(0.5f);
  EXPECT_EQ(ai.state(), AiAgent::State::Chase) << "a hit from the player gives the player away";
  EXPECT_GT(ai.transform().position().x, 0.5f);

  ai.animator()->setBool("Entry", true);
  runFor(1);  // braking
  // The position is taken after a second of braking, so the check measures whether the agent stays
  // put and not how far it rolls out.
  const Vec3 held = ai.transform().position();
  runFor(1);
  EXPECT_EQ(ai.state(), AiAgent::State::Entry);
  EXPECT_LT(flatDistance(ai.transform().position(), held), 0.01f);
}

// The post lies at z = -8 and the player 3 units away along x, well within detection range. An
// agent following its own behaviour would turn to the player at once, so reaching the post without
// a blow shows that the order won.
TEST_F(AiAgentTest, OrdersComeBeforeItsOwnBehaviour) {
  player->transform().setPosition({3, 0, 0});  // in range
  AiAgent& ai = spawnEnemy({0, 0, 0});
  auto& post = engine::SceneObject::create("post");
  post.transform().setPosition({0, 0, -8});
  ai.setDestination(&post.transform());
  float closest = 1e9f;
  // The closest approach is sampled every frame because the agent leaves the post again as soon as
  // it starts to chase. The limit of 300 frames keeps the loop finite if the chase never begins.
  for (int i = 0; i < 60 * 5 && ai.state() != AiAgent::State::Chase; ++i) {
    frames(1);
    closest = std::min(closest, flatDistance(ai.transform().position(), post.transform().position()));
  }
  EXPECT_LE(closest, ai.navAgent()->stoppingDistance + 0.05f) << "it went to the post first";
  EXPECT_EQ(blows, 0);
  runFor(4);
  EXPECT_EQ(ai.state(), AiAgent::State::Attack) << "back to the player once there";
}

TEST_F(AiAgentTest, CombatTextShowsTheAmountInTheColourOfItsKind) {
  // A detached root is not part of the scene, which is why the search below finds no DamageNumber
  // although the template already holds one.
  auto root = engine::SceneObject::createDetached("CombatText");
  root->addComponent<engine::DamageNumber>().combinationGroup = "text";
  engine::Template text(std::move(root));
  AiAgent& ai = spawnEnemy({0, 0, 0}, false);
  ai.combatText(7, {0, 2, 0});  // no template yet: nothing
  EXPECT_TRUE(engine::findObjectsOfType<engine::DamageNumber>().empty());
  ai.combatTextTemplate = &text;
  // Both texts start in the same group and at the same place, where ordinary damage numbers would
  // merge, so combatText has to keep them apart. The first flag selects the critical colour and
  // the third the player damage colour.
  ai.combatText(7, {0, 2, 0}, true);
  ai.combatText(9, {0, 2, 0}, false, false, true);
  frames(1);
  const auto numbers = engine::findObjectsOfType<engine::DamageNumber>();
  ASSERT_EQ(numbers.size(), 2u) << "lines of combat text do not merge";
  EXPECT_EQ(numbers[0]->value, 7);
  EXPECT_EQ(numbers[0]->color, ai.criticalColor);
  EXPECT_EQ(numbers[1]->color, ai.playerDamageColor);
}

}  // namespace
