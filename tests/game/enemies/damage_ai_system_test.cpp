// The player's ray against enemy-AI agents: at most one hit per AttackTime while the button is held.
#include "game/enemies/attacks/damage_ai_system.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Frames of a quarter second keep the timer's sums exact.
constexpr float kDt = 0.25f;
// The fixture uses this as both damage bounds, and hits() divides by it to turn lost health into a
// number of blows.
constexpr int kBlow = 7;
constexpr engine::Color kGreen{0, 1, 0, 1};

// The player stands at the origin with the camera as its child, and the enemy's distance is set by
// place(). Tests count blows through the agent's health instead of watching the ray itself.
class DamageAISystemTest : public gwtest::EngineTest {
 protected:
  DamageAISystemTest() {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    player = &SceneObject::create("Player");
    engine::Camera& camera = SceneObject::create("Camera", player).addComponent<engine::Camera>();
    ray = &player->addComponent<DamageAISystem>();
    ray->PlayerCamera = &camera;
    ray->PlayerObject = player;
    // Equal bounds leave one possible damage value, so the health lost is a whole multiple of
    // kBlow and hits() divides without a remainder.
    ray->DamageAmountMin = kBlow;
    ray->DamageAmountMax = kBlow;
    enemy = &SceneObject::create("Boss");
    enemy->addComponent<engine::BoxCollider>().size = {1, 2, 1};
    agent = &enemy->addComponent<engine::AiAgent>();
    agent->detectionRange = 0;
    // Must match the 1000 in hits(). It is also far more than any case takes: seven blows cost 49.
    agent->health = 1000;
    place(2);
  }

  // The player stays at the origin, so this is the distance along its forward axis, and a negative
  // value puts the enemy behind it.
  void place(float ahead) { enemy->transform().setPosition({0, 0, ahead}); }
  // Health 979 gives 21 / 7 = 3 hits.
  int hits() const { return static_cast<int>(1000 - agent->health) / kBlow; }

  engine::ScriptedInput* input = nullptr;
  SceneObject* player = nullptr;
  DamageAISystem* ray = nullptr;
  SceneObject* enemy = nullptr;
  engine::AiAgent* agent = nullptr;
};

struct RateCase {
  PlayerType view;
  float attackTime;
  float distance;
  float held;
  int hits;
};

class DamageRateTest : public DamageAISystemTest, public ::testing::WithParamInterface<RateCase> {};

// 3.5 s are 14 frames. With an AttackTime of 1 the timer fills every 4 frames, so blows land on
// frames 4, 8 and 12; with 0.5 it fills every 2 frames, which gives 7.
TEST_P(DamageRateTest, HoldingTheButtonHitsAtMostOncePerAttackTime) {
  const RateCase& c = GetParam();
  ray->m_PlayerType = c.view;
  ray->AttackTime = c.attackTime;
  place(c.distance);
  input->setMouseButton(0, true);
  runFor(c.held, kDt);
  EXPECT_EQ(hits(), c.hits);
}

INSTANTIATE_TEST_SUITE_P(Rates, DamageRateTest,
                         ::testing::Values(RateCase{PlayerType::FirstPerson, 1, 2, 3.5f, 3},
                                           RateCase{PlayerType::FirstPerson, 0.5f, 2, 3.5f, 7},
                                           RateCase{PlayerType::FirstPerson, 1, 5, 3.5f, 0},  // out of reach
                                           RateCase{PlayerType::_3rdPerson, 1, 3, 3.5f, 3}));

TEST_F(DamageAISystemTest, NothingWithoutTheButton) {
  runFor(3, kDt);
  EXPECT_EQ(hits(), 0);
}

TEST_F(DamageAISystemTest, MissDoesNotResetTheTimer) {
  place(-3);  // behind the player
  input->setMouseButton(0, true);
  runFor(1.5f, kDt);
  EXPECT_EQ(hits(), 0);
  place(2);
  // One frame is enough because the 1.5 s spent missing still count. Had a miss cleared the timer,
  // a single quarter second would not bring a hit.
  frames(1, kDt);
  EXPECT_EQ(hits(), 1);
  // The hit sets the timer to exactly 0; the time gathered beyond AttackTime is not carried into
  // the next blow.
  EXPECT_EQ(ray->m_Timer, 0);
}

TEST_F(DamageAISystemTest, ThirdPersonHitTurnsTheDebugLineRed) {
  ray->m_PlayerType = PlayerType::_3rdPerson;
  input->setMouseButton(0, true);
  // Three frames make 0.75 s, still short of the blow that the fourth brings. The line is red for
  // the frame of the hit only and green again on the next.
  frames(3, kDt);
  EXPECT_EQ(ray->LineColor, kGreen);
  frames(1, kDt);
  EXPECT_EQ(hits(), 1);
  EXPECT_EQ(ray->LineColor, engine::colors::red);
  frames(1, kDt);
  EXPECT_EQ(ray->LineColor, kGreen);
}

}  // namespace
