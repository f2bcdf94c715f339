// The rocket launcher of the shipped content, held under scripted input through its real animation
// controller: one press fires one rocket from the launch point a metre ahead of the view, it flies on
// and blows up the enemy it strikes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "game/game_types.h"
#include "game/player/camera_controller.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/shoulder_rocket_projectile.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Fires the real launcher template at an enemy straight ahead and follows the rocket from press to
// strike. The constructor sets up scripted input, a player with a camera holder, the enemy and the
// gun; the test then plays frames and looks the rockets up afresh each time. The steps depend on
// each other: the draw must finish before the press, and the rocket's start must be noted before
// it flies.
class LauncherScenario : public gwtest::EngineTest {
 protected:
  LauncherScenario() {
    registerAllTypes();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    std::vector<std::string> errors;
    engine::Template* launcher = engine::content().findTemplate("RocketLauncher", errors);
    // errors.front() is evaluated only if the check fails, which is when the list has an entry.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto& player = SceneObject::create("Player");
    player.setTag("Player");
    auto& holder = SceneObject::create("CameraHolder", &player);
    holder.addComponent<CameraController>().setEnabled(false);
    auto& enemy = SceneObject::create("Enemy");
    enemy.setTag("Enemy");
    enemy.transform().setPosition({0, 0, 15});
    enemy.addComponent<engine::BoxCollider>().size = {2, 3, 2};
    target = &enemy.addComponent<engine::AiAgent>();
    // More than the blast's 500, so the enemy survives and the exact damage can be read: 600 - 500
    // = 100.
    target->health = 600;
    target->detectionRange = 0;
    // Without the template gun stays null, and the test ends at its first assertion.
    if (launcher) gun = instantiate(*launcher, &holder).getComponent<Gun_Controller>();
  }

  std::vector<ShoulderRocketProjectile*> rockets() { return engine::findObjectsOfType<ShoulderRocketProjectile>(); }

  engine::ScriptedInput* input = nullptr;
  engine::AiAgent* target = nullptr;
  Gun_Controller* gun = nullptr;
};

TEST_F(LauncherScenario, OnePressFiresOneRocketFromTheLaunchPointThatBlowsUpTheEnemyItStrikes) {
  ASSERT_NE(gun, nullptr);
  frames(40);  // the draw (Select) clip plays out
  ASSERT_EQ(gun->clip, 1);
  EXPECT_TRUE(rockets().empty());

  input->device().action1.value = 1;
  // The button is down for three frames, so this also proves that holding it does not fire again.
  frames(3);
  input->device().action1.value = 0;
  ASSERT_EQ(rockets().size(), 1u) << "one press, one rocket";
  EXPECT_EQ(gun->clip, 0);
  // Copied by value, since the rocket is destroyed at the strike.
  const engine::Vec3 launched = rockets().front()->transform().position();
  EXPECT_NEAR(launched.z, 1.0f, 0.5f) << "from the launch point, a metre ahead";
  EXPECT_NEAR(launched.x, 0.25f, 0.1f) << "on the launcher's side";

  frames(6);
  ASSERT_EQ(rockets().size(), 1u);
  EXPECT_GT(rockets().front()->transform().position().z, launched.z + 3) << "it flies forward";
  // Time to cover the rest of the way: the enemy's box is 2 m deep around z = 15, so its near face
  // is at 14.
  runFor(1);
  EXPECT_TRUE(rockets().empty()) << "gone at the strike";
  EXPECT_FLOAT_EQ(target->health, 100) << "the rocket's blast takes 500";
}

}  // namespace
