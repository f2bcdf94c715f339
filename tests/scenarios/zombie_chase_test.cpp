// A small level on the shipped content: a zombie chases the player round a wall, the player turns with
// the look stick and shoots it dead with the assault rifle; the body dissolves, the zombie is deactivated
// 2 s after its death, and the score and the count of enemies alive change exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/renderer.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_static.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/ui/text.h"
#include "game/core/score_manager.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/movement/enemy_movement.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/player/player_health.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gun_controller.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kDt = 1.0f / 60.0f;

engine::Template* contentTemplate(const char* name) {
  std::vector<std::string> errors;
  engine::Template* t = engine::content().findTemplate(name, errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  return t;
}

// Static level geometry that the navigation mesh is built from.
SceneObject& block(const char* name, Vec3 position, Vec3 size) {
  SceneObject& o = SceneObject::create(name);
  o.setTag("Concrete");
  o.transform().setPosition(position);
  o.addComponent<engine::BoxCollider>().size = size;
  o.addComponent<engine::NavigationStatic>();
  return o;
}

float signedAngle(float degrees) { return std::remainder(degrees, 360.0f); }

class ZombieChaseScenario : public gwtest::EngineTest {
 protected:
  void SetUp() override {
    registerAllTypes();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    WaveSpawner::EnemiesAlive = 1;
    ScoreManager::score = 0;

    block("Ground", {0, -0.5f, 0}, {30, 1, 30});
    block("Wall", {0, 1.5f, 0}, {6, 3, 1});
    ASSERT_TRUE(rt.service<engine::NavWorld>().buildNavMesh());

    auto& hud = SceneObject::create("Hud Canvas");
    hud.addComponent<UIManager>().AssultRifile = &SceneObject::create("AmmoText", &hud).addComponent<engine::Text>();

    engine::Template* playerRig = contentTemplate("PlayerOwn");
    engine::Template* zombieTemplate = contentTemplate("Zombie");
    ASSERT_TRUE(playerRig && zombieTemplate);
    // The player stands beyond the wall, looking at it; the weapon must be in the scene before the
    // zombie, which finds it when it is created.
    player = &engine::instantiate(*playerRig, {0, 1.8f, 8}, engine::eulerToQuat({0, 180, 0}));
    player->getComponent<PlayerHealth>()->currentHealth = 100;
    zombie = &engine::instantiate(*zombieTemplate, {0, 0, -8}, engine::Quat{1, 0, 0, 0});
    health = zombie->getComponent<EnemyHealth>();
    eye = &player->child(0)->transform();
    ASSERT_NE(player->getComponentInChildren<Gun_Controller>(), nullptr);
  }

  // Turns the view towards the zombie's body with the look stick (2 degrees a frame at full tilt) and
  // reports whether it is on target.
  bool aim() {
    const Vec3 target = zombie->transform().position() + Vec3{0, 0.9f, 0};
    const Vec3 to = target - eye->position();
    const float yaw = glm::degrees(std::atan2(to.x, to.z));
    const float pitch = glm::degrees(std::atan2(-to.y, std::hypot(to.x, to.z)));
    const float yawError = signedAngle(yaw - player->transform().eulerAngles().y);
    const float pitchError = signedAngle(pitch - eye->eulerAngles().x);
    input->device().rightStick.x = std::clamp(yawError / 2, -1.0f, 1.0f);
    input->device().rightStick.y = std::clamp(-pitchError / 2, -1.0f, 1.0f);
    return std::abs(yawError) < 2 && std::abs(pitchError) < 2;
  }

  bool inSight() {
    engine::RaycastHit hit;
    const Vec3 target = zombie->transform().position() + Vec3{0, 0.9f, 0};
    return engine::physics::raycast(eye->position(), target - eye->position(), &hit) &&
           &hit.transform->object() == zombie;
  }

  float dissolve() const {
    engine::MaterialPropertyBlock block;
    zombie->getComponentInChildren<engine::Renderer>()->getPropertyBlock(block);
    return block.getFloat("_DissolveAmount");
  }

  engine::ScriptedInput* input = nullptr;
  SceneObject* player = nullptr;
  SceneObject* zombie = nullptr;
  EnemyHealth* health = nullptr;
  engine::Transform* eye = nullptr;
};

TEST_F(ZombieChaseScenario, TheZombieComesRoundTheWallIsShotDeadAndDisappears) {
  // The chase: the wall stands between them, so the zombie walks round one of its ends.
  float widest = 0;
  const float start = glm::distance(zombie->transform().position(), player->transform().position());
  int frame = 0;
  for (; frame < 60 * 30 && !inSight(); ++frame) {
    frames(1, kDt);
    const Vec3 at = zombie->transform().position();
    if (std::abs(at.z) < 1) widest = std::max(widest, std::abs(at.x));
  }
  ASSERT_TRUE(inSight()) << "never came into sight";
  EXPECT_TRUE(health->enemyMOV && health->enemyMOV->movement);
  // It keeps coming on while the player turns to it.
  for (int i = 0; i < 60 * 5 && !aim(); ++i) frames(1, kDt);
  for (int i = 0; i < 60 && std::abs(zombie->transform().position().z) < 1; ++i) frames(1, kDt);
  EXPECT_GT(widest, 3.0f) << "went through the wall instead of round it";
  EXPECT_LT(glm::distance(zombie->transform().position(), player->transform().position()), start);

  // Shoot while on target, until the zombie dies.
  double deathTime = -1;
  for (int i = 0; i < 60 * 10 && deathTime < 0; ++i) {
    input->device().action1.value = aim() ? 1.0f : 0.0f;
    frames(1, kDt);
    if (health->Health() <= 0) deathTime = rt.clock().time;
  }
  ASSERT_GE(deathTime, 0) << "the zombie survived";
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  EXPECT_EQ(ScoreManager::score, 10);
  EXPECT_FALSE(health->boxCollider->enabled());

  // The trigger stays held: later shots pass through the dead body and count nothing.
  float lastDissolve = 0;
  while (rt.clock().time < deathTime + 1.95) {
    aim();
    frames(1, kDt);
    EXPECT_TRUE(zombie->activeSelf());
    EXPECT_GT(dissolve(), lastDissolve);
    lastDissolve = dissolve();
  }
  while (rt.clock().time < deathTime + 2.0 - 1e-6) frames(1, kDt);
  EXPECT_FALSE(zombie->activeSelf());
  EXPECT_EQ(engine::log::count("newvoid is called"), 1);
  input->device().action1.value = 0;
  frames(60, kDt);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 0);
  EXPECT_EQ(ScoreManager::score, 10);
  EXPECT_EQ(engine::log::count(zombie->name() + " Enemy DEAD"), 1);
}

// The zombie's blows come from its attack clip, which plays while the player is in its attack sphere.
TEST_F(ZombieChaseScenario, BlowsLandOnlyWhileThePlayerIsWithinTheZombiesReach) {
  PlayerHealth& life = *player->getComponent<PlayerHealth>();
  // The attack sphere's radius and the player's capsule, with a frame's walk to spare.
  constexpr float kReach = 1.3f + 0.4f + 0.1f;
  auto apart = [&] {
    Vec3 d = zombie->transform().position() - player->transform().position();
    d.y = 0;
    return glm::length(d);
  };
  int blows = 0;
  int lastHealth = life.currentHealth;
  auto step = [&] {
    frames(1, kDt);
    if (life.currentHealth == lastHealth) return;
    ++blows;
    lastHealth = life.currentHealth;
    EXPECT_LE(apart(), kReach) << "blow " << blows << " at " << rt.clock().time << " s";
  };

  while (blows == 0 && rt.clock().time < 40) step();
  ASSERT_EQ(blows, 1) << "the zombie never reached the player";

  // The player gets 4.5 m away; the zombie stands for 2 s, then comes on and strikes again.
  Vec3 away = player->transform().position() - zombie->transform().position();
  away.y = 0;
  const Vec3 to = zombie->transform().position() + glm::normalize(away) * 4.5f;
  player->transform().setPosition({to.x, player->transform().position().y, to.z});
  const double left = rt.clock().time;
  while (rt.clock().time < left + 1.9) step();
  EXPECT_EQ(blows, 1) << "blows landed out of reach";
  while (blows < 3 && rt.clock().time < left + 20) step();
  EXPECT_EQ(blows, 3);
}

}  // namespace
