// Grenades: the fuse, what the blast reaches and kills, the push on bodies, one count per enemy, the
// throw trigger and the slot's count, the kill-all component and the effect's removal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/lookup.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/weapons/destroy_explosion.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_slot.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_description_asset.h"
#include "game/weapons/hand_grenade.h"
#include "game/weapons/throw_grenade.h"
#include "support/frame_steps.h"
#include "support/zombie_rig.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class ExplosivesTest : public FrameStepsTest {
 protected:
  // EnemiesAlive and other statics outlive a test, so they are reset before each one.
  ExplosivesTest() {
    registerAllTypes();
    engine::statics::resetAll();
  }

  // The grenade gets no collider and no body, so it stays where it is put and the blast's centre
  // is known. The delay is set before a frame runs, in time for the start of the fuse.
  Grenade& grenadeAt(Vec3 at, float delay = 3) {
    auto& o = SceneObject::create("Grenade");
    o.transform().setPosition(at);
    auto& g = o.addComponent<Grenade>();
    g.delay = delay;
    return g;
  }

  zombierig::Parts zombieAt(Vec3 at) { return zombierig::build(*asset, hitSound, {.position = at}); }

  // Looks at the scene's top-level objects and compares the start of the name, so a copy with
  // something added to its name counts as well.
  int countNamed(std::string_view prefix) {
    int n = 0;
    for (const auto& root : rt.scene().roots()) n += root->name().starts_with(prefix) ? 1 : 0;
    return n;
  }

  std::unique_ptr<engine::AnimationControllerAsset> asset = zombierig::controller();
  engine::AudioClip hitSound;
};

TEST_F(ExplosivesTest, TheFuseKillsEveryEnemyWhoseColliderReachesIntoTheRadius) {
  // Zombie bodies are 0.6 m wide: at 5.2 m the near face is at 4.9 m (on the edge, inside); at 5.4 m
  // it is at 5.1 m (outside). A wall between the grenade and an enemy does not shelter it.
  struct Case {
    const char* what;
    Vec3 at;
    bool dies;
  };
  const std::vector<Case> cases{{"centre", {0.5f, 0, 0}, true}, {"inside", {3, 0, 0}, true},
                                {"edge", {-5.2f, 0, 0}, true},  {"outside", {0, 0, 5.4f}, false},
                                {"far", {0, 0, -9}, false},     {"behind cover", {0, 0, 3}, true}};
  // Stands at z = 1.5, between the grenade at the origin and the enemy at z = 3.
  auto& wall = SceneObject::create("Wall");
  wall.transform().setPosition({0, 0, 1.5f});
  wall.addComponent<engine::BoxCollider>().size = {4, 3, 0.3f};

  std::vector<zombierig::Parts> zombies;
  // Built in the order of the cases, because the checks below pair the two lists by index.
  for (const Case& c : cases) zombies.push_back(zombieAt(c.at));
  // Set after the zombies are built, so that building them cannot alter the starting figure.
  WaveSpawner::EnemiesAlive = 10;
  // The reference turns false once the object is gone, so it can be tested after the blast, when a
  // plain pointer could no longer be used.
  engine::Ref<SceneObject> grenade(&grenadeAt({0, 0, 0}, 3).object());
  // Stops one step short of the fuse. The two steps after it end at 3 s plus one step, which
  // leaves room for rounding in the summed frame times.
  advance(3 - kDt);
  for (const auto& z : zombies) EXPECT_GT(z.health->Health(), 0) << "before the fuse has burnt down";
  EXPECT_TRUE(grenade);
  advance(2 * kDt);
  EXPECT_FALSE(grenade) << "the grenade removes itself as it goes off";
  int killed = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    // A blast leaves a zombie at exactly -100, so the check also tells a blast from other ways to
    // die, such as the kill-all's 0.
    EXPECT_EQ(zombies[i].health->Health() == -100, cases[i].dies) << cases[i].what;
    killed += cases[i].dies ? 1 : 0;
  }
  // Four of the six cases die, so 10 becomes 6.
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 10 - killed);
}

TEST_F(ExplosivesTest, AnEnemyWithManyCollidersInReachIsKilledAndCountedOnce) {
  auto z = zombieAt({2, 0, 0});
  // The extra shapes let the blast meet the same zombie several times. A kill per collider instead
  // of per enemy would lower the count and log the death more than once.
  z.root->addComponent<engine::CapsuleCollider>();
  z.root->addComponent<engine::SphereCollider>().radius = 0.5f;
  auto& boss = SceneObject::create("Boss");
  boss.transform().setPosition({-2, 0, 0});
  boss.addComponent<engine::BoxCollider>();
  boss.addComponent<engine::CapsuleCollider>();
  auto& agent = boss.addComponent<engine::AiAgent>();
  agent.health = 2000;
  int deaths = 0;
  // Counts the calls, since isDead() alone would look the same after a second kill.
  agent.onDeath.add([&] { ++deaths; });
  WaveSpawner::EnemiesAlive = 3;
  grenadeAt({0, 0, 0}, 0.1f);
  advance(0.1f);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 2) << "the agent is not counted; the zombie once";
  EXPECT_EQ(engine::log::count("Zombie Enemy DEAD"), 1);
  EXPECT_TRUE(agent.isDead()) << "a blast kills an agent whatever its health";
  EXPECT_EQ(deaths, 1);
}

// All crates lie on the x axis and have no gravity, so the x velocity is the push alone. The last
// one's near face is at 5.9 m, beyond the radius of 5.
TEST_F(ExplosivesTest, ThePushFallsOffWithDistanceAndStopsAtTheRadius) {
  std::vector<engine::RigidBody*> bodies;
  for (float d : {1.0f, 2.5f, 4.0f, 6.0f}) {
    auto& crate = SceneObject::create("Crate");
    crate.transform().setPosition({d, 0, 0});
    crate.addComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    auto& body = crate.addComponent<engine::RigidBody>();
    body.useGravity = false;
    bodies.push_back(&body);
  }
  auto& g = grenadeAt({0, 0, 0}, 0.1f);
  g.force = 500;
  advance(0.2f);
  // Compares each crate with the next nearer one. Together with the check that the one at 4 m
  // moves away, this proves that the nearer two do as well.
  for (size_t i = 1; i < bodies.size(); ++i) {
    EXPECT_LT(bodies[i]->velocity().x, bodies[i - 1]->velocity().x) << "body " << i;
  }
  EXPECT_GT(bodies[2]->velocity().x, 0) << "pushed away from the centre";
  EXPECT_EQ(bodies[3]->velocity(), Vec3(0, 0, 0)) << "outside the radius";
}

TEST_F(ExplosivesTest, AGrenadeGoesOffOnceAndLeavesItsEffect) {
  // Built outside the scene, so the pattern itself does not count as an explosion. The template
  // has to stay alive until the grenade has gone off, because the grenade points to it.
  auto effectRoot = SceneObject::createDetached("Explosion");
  effectRoot->addComponent<DestroyExplosion>().lifetime = 5;
  engine::Template effect(std::move(effectRoot));
  auto& g = grenadeAt({1, 2, 3}, 0.5f);
  g.explosionEffect = &effect;
  advance(0.5f);
  ASSERT_EQ(countNamed("Explosion"), 1);
  ASSERT_EQ(countNamed("Grenade"), 0);
  engine::SceneObject* fx = engine::findObject("Explosion");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform().position(), Vec3(1, 2, 3));
  // The effect removes itself 5 s after its first frame.
  advance(5 - kDt);
  EXPECT_EQ(countNamed("Explosion"), 1);
  // One step before the end the effect is still there; two steps carry the time safely past the 5
  // s.
  advance(2 * kDt);
  EXPECT_EQ(countNamed("Explosion"), 0);
}

// Disabled for 3 s, three times its fuse, without going off: time spent disabled does not count.
// After enabling, the full second runs, and the zombie dies on its last step.
TEST_F(ExplosivesTest, ADisabledFuseWaitsAndStartsCountingWhenEnabled) {
  auto& g = grenadeAt({0, 0, 0}, 1);
  g.setEnabled(false);
  auto z = zombieAt({2, 0, 0});
  advance(3);
  EXPECT_GT(z.health->Health(), 0);
  g.setEnabled(true);
  advance(1 - kDt);
  EXPECT_GT(z.health->Health(), 0);
  advance(kDt);
  EXPECT_EQ(z.health->Health(), -100);
}

TEST_F(ExplosivesTest, KillAllTakesEveryEnemyOfTheTagAndLeavesTheCountAlone) {
  auto a = zombieAt({2, 0, 0});
  // Far outside any blast radius used here: the tag decides, not the distance.
  auto b = zombieAt({40, 0, 40});
  auto c = zombieAt({-3, 0, 0});
  c.root->setTag("Respawn");
  // Gives the zombies a frame to start up before they are killed.
  frames(1, kDt);
  WaveSpawner::EnemiesAlive = 3;
  auto& host = SceneObject::create("KillAll").addComponent<HandGrenade>();
  host.DestroyAllEnemy("Enemy");
  // The health ends at 0 here and not at the -100 of a blast, and EnemiesAlive stays at 3, where a
  // grenade would have lowered it.
  EXPECT_EQ(a.health->Health(), 0);
  EXPECT_EQ(b.health->Health(), 0);
  EXPECT_GT(c.health->Health(), 0);
  EXPECT_EQ(engine::log::count("Zombie Enemy DEAD"), 2);
  EXPECT_EQ(WaveSpawner::EnemiesAlive, 3);
}

// The weapon's throw: G with grenades left starts the throw, and the throw clip's event opens the
// trigger's window for 0.01 s, which gives one grenade however many frames it spans.
class ThrowTest : public gwtest::EngineTest {
 protected:
  // Wires the chain of a throw: the weapon takes one from the slot and shows the thrower object,
  // whose component then makes a copy of the template at the start point. The frame at the end
  // lets the components start and must leave no grenade behind, since the tests count from zero.
  ThrowTest() {
    registerAllTypes();
    engine::statics::resetAll();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    asset.AmmoReserve = 100;
    auto& player = SceneObject::create("Player");
    player.setTag("Player");
    auto& weapon = SceneObject::create("Pistol", &player);
    gun = &weapon.addComponent<Gun_Controller>();
    gun->gun = &asset;
    gun->AmmoQuantity = 20;
    slot = &SceneObject::create("GrenadeSlot", &player).addComponent<GrenadeSlot>();
    slot->grenadeQuantity = 3;
    gun->GrenadeSlot_ = &slot->object();
    auto& thrower = SceneObject::create("GrenadeThrower", &player);
    thrower.transform().setLocalPosition({0, 1, 0.5f});
    throwGrenade = &thrower.addComponent<ThrowGrenade>();
    throwGrenade->startPoint = &thrower.transform();
    auto grenadeRoot = SceneObject::createDetached("Grenade");
    grenadeRoot->addComponent<engine::SphereCollider>().radius = 0.1f;
    grenadeRoot->addComponent<engine::RigidBody>().mass = 0.5f;
    grenadeRoot->addComponent<Grenade>().delay = 3;
    grenadeTemplate = std::make_unique<engine::Template>(std::move(grenadeRoot));
    throwGrenade->grenade = grenadeTemplate.get();
    gun->Grenade_ = &thrower;
    frames(1);
  }

  // Counts by component, so the thrower is not mistaken for a grenade; the template is not in the
  // scene and does not count either.
  int grenades() {
    int n = 0;
    for (const auto& root : rt.scene().roots()) n += root->getComponent<Grenade>() ? 1 : 0;
    return n;
  }

  engine::ScriptedInput* input = nullptr;
  gunDesDataAsset asset;
  Gun_Controller* gun = nullptr;
  GrenadeSlot* slot = nullptr;
  ThrowGrenade* throwGrenade = nullptr;
  std::unique_ptr<engine::Template> grenadeTemplate;
};

TEST_F(ThrowTest, OneThrowGivesOneGrenadeAtAnyFrameRate) {
  int thrown = 0;
  // At 30 frames a second one frame is longer than the 0.01 s window; at 2000 the window spans
  // about 20 frames. Both must give one grenade.
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144, 1.0f / 500, 1.0f / 2000}) {
    gun->ThrowGrenade();
    // At least 0.05 s a throw, so 3 frames at the slowest rate and about 102 at the fastest. All
    // five throws together take well under the 3 s fuse, so no earlier grenade has gone off when
    // they are counted.
    frames(static_cast<int>(0.05f / dt) + 2, dt);
    ++thrown;
    EXPECT_EQ(grenades(), thrown) << "at " << 1 / dt << " frames per second";
    EXPECT_FALSE(throwGrenade->object().activeSelf()) << "the window closes again";
  }
  // Five throws from three grenades give -2: the operation itself takes one without asking how
  // many are left. The key press is where that is checked.
  EXPECT_EQ(slot->grenadeQuantity, 3 - thrown);
}

TEST_F(ThrowTest, TheGrenadeLeavesTheStartPointAlongItsForwardDirection) {
  gun->ThrowGrenade();
  frames(3, 0.02f);
  engine::SceneObject* g = nullptr;
  for (const auto& root : rt.scene().roots())
    if (root->getComponent<Grenade>()) g = root.get();
  ASSERT_NE(g, nullptr);
  const Vec3 v = g->getComponent<engine::RigidBody>()->velocity();
  // 15 / 0.5 gives 30 m/s. The player is not turned, so forward is +z.
  EXPECT_NEAR(v.z, 15 / 0.5f, 1) << "impulse 15 on a 0.5 kg grenade";
}

TEST_F(ThrowTest, GStartsAThrowOnlyWithGrenadesLeft) {
  struct Case {
    int left;
    bool throws;
  };
  for (const Case& c : {Case{2, true}, Case{1, true}, Case{0, false}}) {
    // Set anew for each case, so that the cases do not depend on what an earlier one used up.
    slot->grenadeQuantity = c.left;
    input->press(engine::KeyCode::G);
    frames(1);
    EXPECT_EQ(gun->GrenadeThrow, c.throws) << c.left << " left";
    input->release(engine::KeyCode::G);
    frames(1);
    EXPECT_FALSE(gun->GrenadeThrow);
  }
}

}  // namespace
