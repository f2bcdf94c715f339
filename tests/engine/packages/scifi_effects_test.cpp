/*
 * Fires beams and bolts from a gun at an enemy straight ahead and checks what is struck, how
 * often, and what remains afterwards. useEffect prepares a template and assigns it to the
 * SciFiEffects component; Fire then spawns from it at the muzzle socket, and Stop ends the firing
 * and raises onStop. Damage is observed twice, in the enemy's health and in the handler's map, and
 * the two have to agree.
 */
#include "engine/packages/scifi_effects.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/damage.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The player holds a gun whose socket sits inside the player's own collider, behind the player's
// arm, 10 units from an enemy-AI target; every damage the handler passes on is counted per object.
class SciFiTest : public gwtest::EngineTest {
 protected:
  SciFiTest() {
    // Totals are kept by object name, and a name is entered only when its object is damaged. The
    // tests use count() for the player and the arm, so that asking does not create an entry.
    engine::setDamageHandler([this](SceneObject& target, float amount) { damage[target.name()] += amount; });
    player = &SceneObject::create("Player");
    player->addComponent<engine::BoxCollider>().size = {1, 2, 1};
    auto& gun = SceneObject::create("Gun", player);
    effects = &gun.addComponent<engine::SciFiEffects>();
    auto& socket = SceneObject::create("Muzzle", &gun);
    // The socket at z = 0.3 lies inside the player's box, which reaches to 0.5, and the arm covers
    // 0.85 to 1.15 on the line of fire. A shot therefore has to pass two of the firer's own
    // colliders before it reaches the target.
    socket.transform().setLocalPosition({0, 0, 0.3f});
    effects->muzzleSockets.push_back(&socket.transform());
    auto& arm = SceneObject::create("Arm", player);
    arm.transform().setLocalPosition({0, 0, 1});
    arm.addComponent<engine::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    effects->onStop.add([this] { ++stops; });

    auto& target = SceneObject::create("Target");
    target.transform().setPosition({0, 0, 10});
    target.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    enemy = &target.addComponent<engine::AiAgent>();
    // Enough health to survive every test here, so death never cuts the damage short.
    enemy->health = 1000;
    enemy->playerTag = "Nobody";  // stands still
  }
  ~SciFiTest() override { engine::setDamageHandler(nullptr); }

  // Returns the component inside the template, not a spawned one, so its values have to be set
  // before Fire. The fixture owns the template because the gun is only given its address, and a
  // beam also gets the LineRenderer that the beam test inspects.
  template <class Effect>
  Effect& useEffect(const char* name) {
    auto root = SceneObject::createDetached(name);
    Effect& e = root->template addComponent<Effect>();
    if constexpr (std::is_same_v<Effect, engine::SciFiBeam>) root->addComponent<engine::LineRenderer>();
    effect = std::make_unique<engine::Template>(std::move(root));
    effect->setAssetName(name);
    effects->effect = effect.get();
    return e;
  }

  SceneObject* player = nullptr;
  engine::SciFiEffects* effects = nullptr;
  engine::AiAgent* enemy = nullptr;
  std::unique_ptr<engine::Template> effect;
  std::map<std::string, float> damage;
  int stops = 0;
};

TEST_F(SciFiTest, BeamStrikesEveryTickUntilStopped) {
  auto& beam = useEffect<engine::SciFiBeam>("Beam");
  beam.damage = 5;
  beam.tickInterval = 0.1f;
  effects->Fire();
  EXPECT_TRUE(effects->isFiring());
  runFor(1);
  const auto beams = engine::findObjectsOfType<engine::SciFiBeam>();
  ASSERT_EQ(beams.size(), 1u);
  EXPECT_TRUE(beams[0]->object().isDescendantOf(*player)) << "a beam follows its socket";
  // The target's box is 2 units deep and centred at z = 10, so its near face is at 9.
  EXPECT_NEAR(beams[0]->endPoint().z, 9, 0.01f) << "it ends on the target's near face";
  EXPECT_EQ(beams[0]->getComponent<engine::LineRenderer>()->positionCount(), 2);
  // One second at a tick every 0.1 s makes 10 strikes of 5, which is 50; the tolerance allows one
  // tick more or less.
  EXPECT_NEAR(1000 - enemy->health, 50, 5);
  EXPECT_EQ(damage["Target"], 1000 - enemy->health);
  EXPECT_EQ(damage.count("Player") + damage.count("Arm"), 0u) << "the firer is never struck";

  effects->Stop();
  // A second Stop does nothing, so onStop is raised once.
  effects->Stop();
  EXPECT_EQ(stops, 1);
  frames(1);
  EXPECT_TRUE(engine::findObjectsOfType<engine::SciFiBeam>().empty());
  const float after = enemy->health;
  runFor(1);
  EXPECT_EQ(enemy->health, after);
}

TEST_F(SciFiTest, BoltsFlyAtTheirIntervalAndStrikeOnce) {
  auto& bolt = useEffect<engine::SciFiBolt>("Bolt");
  bolt.damage = 20;
  bolt.speed = 40;
  effects->boltInterval = 0.25f;
  effects->Fire();
  runFor(0.9f);  // bolts at 0, 0.25, 0.5 and 0.75 s
  // Stopping at 0.9 s comes before the fifth bolt, due at 1 s. The fourth left at 0.75 s and needs
  // about 0.22 s for the 8.7 units at speed 40, so it is still in the air and has to land after
  // Stop.
  effects->Stop();
  runFor(1);
  EXPECT_EQ(1000 - enemy->health, 4 * 20);
  EXPECT_EQ(damage["Target"], 4 * 20);
  EXPECT_EQ(damage.count("Player") + damage.count("Arm"), 0u);
  EXPECT_TRUE(engine::findObjectsOfType<engine::SciFiBolt>().empty()) << "bolts go when they strike";
}

TEST_F(SciFiTest, PuttingTheGunAwayStopsTheEffect) {
  useEffect<engine::SciFiBeam>("Beam");
  effects->Fire();
  frames(1);
  effects->object().setActive(false);
  // No frame runs between the deactivation and this check, so the effect has to stop within
  // setActive itself.
  EXPECT_FALSE(effects->isFiring());
  EXPECT_EQ(stops, 1);
}

}  // namespace
