// The companions of enemy-AI agents: the boss's entry animation and the scripted ally's destinations.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/scene_object.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "game/enemies/movement/enemy_special_animation.h"
#include "game/enemies/movement/stop_enemy_ai.h"
#include "support/frame_steps.h"

namespace {

// Builds the smallest controller the companions can drive: the parameters they set or read, and
// one layer with a single state and no transitions. Animation booleans therefore change only when
// code sets them, never through the state machine.
std::unique_ptr<engine::AnimationControllerAsset> agentController() {
  auto asset = std::make_unique<engine::AnimationControllerAsset>();
  // These three keep the parameter's default type and are used as booleans by the tests; the float
  // and the trigger below set their type explicitly.
  for (const char* name : {"Entry", "Use Hit", "Idle Active"}) {
    engine::AnimationParameter p;
    p.name = name;
    asset->parameters.push_back(p);
  }
  engine::AnimationParameter speed;
  speed.name = "Speed";
  speed.type = engine::ParameterType::Float;
  asset->parameters.push_back(speed);
  engine::AnimationParameter attack;
  attack.name = "Attack";
  attack.type = engine::ParameterType::Trigger;
  asset->parameters.push_back(attack);
  engine::AnimationLayer layer;
  engine::AnimationState idle;
  idle.name = "Idle";
  layer.states.push_back(idle);
  asset->layers.push_back(layer);
  return asset;
}

// Sets up one agent on walkable ground with navigation, animation and the AI package's component.
// Each test then adds the companion it examines.
class EnemyAiCompanionTest : public FrameStepsTest {
 protected:
  void SetUp() override {
    // A failed assertion here ends the set-up and keeps the test body from running with null
    // pointers.
    ASSERT_TRUE(buildWalkableGround());
    agentObject = &engine::SceneObject::create("Boss");
    agentObject->transform().setPosition({-10, 0, 0});
    nav = &agentObject->addComponent<engine::NavAgent>();
    anim = &agentObject->addComponent<engine::AnimationController>();
    anim->controller = asset.get();
    agentObject->addComponent<engine::AiAgent>();
  }

  // Initialised when the fixture is constructed, before SetUp, which hands the controller a plain
  // pointer to it. The fixture keeps the ownership.
  std::unique_ptr<engine::AnimationControllerAsset> asset = agentController();
  engine::SceneObject* agentObject = nullptr;
  engine::NavAgent* nav = nullptr;
  engine::AnimationController* anim = nullptr;
};

// Expected timeline from the entry: at 0 s the agent goes off and "Entry" on, at 4 s "Entry" goes
// off, and at 5 s the agent comes back together with "Idle Active".
TEST_F(EnemyAiCompanionTest, TheEntryVolumeHoldsTheAgentForItsEntryAnimation) {
  auto& special = agentObject->addComponent<EnemySpecialAnimation>();
  frames(1, kDt);
  auto& other = engine::SceneObject::create("Volume");
  // The trigger method is called directly, so neither physics nor the objects' positions take
  // part.
  special.triggerEntered(other.addComponent<engine::BoxCollider>());
  EXPECT_TRUE(nav->enabled());  // only a volume tagged "EntryCollider" counts
  EXPECT_FALSE(anim->getBool("Entry"));

  auto& entry = engine::SceneObject::create("EntryVolume");
  entry.setTag("EntryCollider");
  // Raised first so that the check below proves the entry clears it; left at its default, the
  // check would pass even if nothing happened.
  anim->setBool("Use Hit", true);
  special.triggerEntered(entry.addComponent<engine::BoxCollider>());
  EXPECT_FALSE(nav->enabled());
  EXPECT_TRUE(anim->getBool("Entry"));
  EXPECT_FALSE(anim->getBool("Use Hit"));
  // Stops one frame before the 4 s mark, and the next advance crosses it. Together the two checks
  // pin the change to a single frame.
  advance(4 - kDt);
  EXPECT_TRUE(anim->getBool("Entry"));
  advance(kDt);
  EXPECT_FALSE(anim->getBool("Entry"));
  // The end of the animation does not release the agent; it is held for one more second.
  EXPECT_FALSE(nav->enabled());
  advance(1 - kDt);
  EXPECT_FALSE(nav->enabled());
  EXPECT_FALSE(anim->getBool("Idle Active"));
  advance(kDt);
  EXPECT_TRUE(nav->enabled());
  EXPECT_TRUE(anim->getBool("Idle Active"));
}

// The ally first takes a fixed point, then, once updateDestination is set, the position of a
// marker that may move.
TEST_F(EnemyAiCompanionTest, TheAllyGoesToItsFirstDestinationThenFollowsTheSecond) {
  auto& marker = engine::SceneObject::create("SwatPosition");
  marker.transform().setPosition({0, 0, 10});
  auto& stop = agentObject->addComponent<StopEnemyAI>();
  stop.firstDestination = {8, 0, -6};
  // The component gets the marker's transform, not a copy of its position, which is why moving the
  // marker later changes the destination.
  stop.secondDestination = &marker.transform();
  frames(2, kDt);
  // The test never assigns EventsManager: the component finds the agent on its own object.
  EXPECT_EQ(stop.EventsManager.get(), agentObject->getComponent<engine::AiAgent>());
  EXPECT_EQ(stop.EventsManager->state(), engine::AiAgent::State::Ordered);
  EXPECT_NEAR(glm::distance(nav->destination(), engine::Vec3{8, 0, -6}), 0, 0.5f);

  // Until this flag is set the first destination stands, although the second was assigned from the
  // start.
  stop.updateDestination = true;
  frames(2, kDt);
  EXPECT_NEAR(glm::distance(nav->destination(), engine::Vec3{0, 0, 10}), 0, 0.5f);
  marker.transform().setPosition({-5, 0, 10});  // followed every frame
  frames(2, kDt);
  EXPECT_NEAR(glm::distance(nav->destination(), engine::Vec3{-5, 0, 10}), 0, 0.5f);
}

}  // namespace
