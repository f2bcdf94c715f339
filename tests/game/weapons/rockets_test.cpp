// Rockets: the launcher's rocket and the homing rocket in flight, their flat blast damage, contact
// with the world but never with their thrower, the auto-aiming launchers' target choice, their HUD
// buttons and stocks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/lookup.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "game/core/helicopter_rockets_asset.h"
#include "game/core/player_settings_asset.h"
#include "game/game_types.h"
#include "game/weapons/helicopter_rocket.h"
#include "game/weapons/launcher_target.h"
#include "game/weapons/missile_button_launcher.h"
#include "game/weapons/missile_launcher.h"
#include "game/weapons/multi_rocket.h"
#include "game/weapons/multi_rocket_launch.h"
#include "game/weapons/projectile.h"
#include "game/weapons/shoulder_rocket_projectile.h"
#include "support/frame_steps.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// Drives rockets and their launchers frame by frame in a bare scene and checks positions, agents'
// health, rocket counts and remaining stock. The base fixture supplies agents, a rocket template
// and a count of the rockets in flight. The single-rocket tests build what they need themselves,
// while the launcher tests share a rig in which a HUD button component passes a request to a
// launcher, which fires once it has a target. Time moves only when a test advances it, so the
// order of presses, frames and checks matters.
class RocketTest : public FrameStepsTest {
 protected:
  RocketTest() {
    // The test framework builds a new fixture for each test, so the reset clears engine statics
    // left by an earlier test before this one creates objects.
    registerAllTypes();
    engine::statics::resetAll();
  }

  // The default health of 2000 is the base of the expected results: one shoulder rocket leaves
  // 1500, one homing rocket 1950. The default tag is the one the target choice test searches for.
  engine::AiAgent& agentAt(Vec3 at, float health = 2000, const char* tag = "Enemy") {
    auto& o = SceneObject::create("Agent");
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<engine::CapsuleCollider>();
    auto& agent = o.addComponent<engine::AiAgent>();
    agent.health = health;
    return agent;
  }

  // A rocket body as the templates lay them out: a dynamic body without gravity and a small collider.
  template <class Rocket>
  std::unique_ptr<engine::Template> rocketTemplate() {
    // Detached, so the template itself is not a scene root and the rocket count sees just the
    // copies made from it.
    auto root = SceneObject::createDetached("Rocket");
    root->addComponent<engine::SphereCollider>().radius = 0.15f;
    auto& body = root->addComponent<engine::RigidBody>();
    body.useGravity = false;
    body.mass = 2;
    root->addComponent<Rocket>();
    return std::make_unique<engine::Template>(std::move(root));
  }

  // Counts scene roots by name prefix, so a copy with a suffix after "Rocket" still counts. A
  // rocket placed under a parent would be missed, and another root whose name starts this way
  // would be counted.
  int rockets() {
    int n = 0;
    for (const auto& root : rt.scene().roots()) n += root->name().starts_with("Rocket") ? 1 : 0;
    return n;
  }
  // Returns the first match, or null when no rocket is left, so check the count before using the
  // result.
  SceneObject* rocket() {
    for (const auto& root : rt.scene().roots())
      if (root->name().starts_with("Rocket")) return root.get();
    return nullptr;
  }
};

TEST_F(RocketTest, BlastDamageIsFlatWithinTheRadius) {
  struct Case {
    const char* rocket;
    float at;
    float healthLeft;
  };
  // The shoulder rocket takes 500 and the homing rocket 50 from every agent in reach, near or far.
  for (const Case& c : {Case{"shoulder", 0.5f, 1500}, Case{"shoulder", 4.5f, 1500}, Case{"shoulder", 6, 2000},
                        Case{"homing", 0.5f, 1950}, Case{"homing", 4.5f, 1950}, Case{"homing", 6, 2000}}) {
    auto& agent = agentAt({c.at, 0, 0});
    auto& wall = SceneObject::create("Wall");
    wall.addComponent<engine::BoxCollider>();
    auto& r = SceneObject::create("Rocket");
    const bool shoulder = std::string_view(c.rocket) == "shoulder";
    // The contact is made by hand and passed straight to the rocket, so the blast is tested
    // without flight or physics timing. Agents at 4.5 units are hurt, those at 6 are not.
    engine::Contact contact;
    contact.collider = wall.getComponent<engine::BoxCollider>();
    if (shoulder) {
      r.addComponent<ShoulderRocketProjectile>().contactBegan(contact);
    } else {
      r.addComponent<HelicopterRocket>().contactBegan(contact);
    }
    frames(1, kDt);
    EXPECT_EQ(agent.health, c.healthLeft) << c.rocket << " at " << c.at;
    EXPECT_EQ(rockets(), 0) << "the rocket is removed by its explosion";
    engine::destroy(agent.object());
    engine::destroy(wall);
    frames(1, kDt);
  }
}

TEST_F(RocketTest, TheLauncherRocketFliesFromTheBarrelEndAndExplodesOnTheWallNotOnItsThrower) {
  // The projectile gets a plain pointer to this template, which therefore has to stay alive until
  // the launch is over.
  auto tpl = rocketTemplate<ShoulderRocketProjectile>();
  // The player's body stands around the barrel end, as it does on the shared rig.
  auto& player = SceneObject::create("Player");
  player.addComponent<engine::CapsuleCollider>().radius = 0.6f;
  auto& launch = SceneObject::create("Launch", &player);
  // Switched off while it is being wired, because activation is what fires: turning it on below,
  // for one frame, yields exactly one rocket.
  launch.setActive(false);
  auto& projectile = launch.addComponent<Projectile>();
  projectile.projectilePrefab = tpl.get();
  projectile.barrelEnd = &launch.transform();
  auto& wall = SceneObject::create("Wall");
  wall.transform().setPosition({0, 0, 10});
  wall.addComponent<engine::BoxCollider>().size = {10, 10, 0.5f};
  auto& agent = agentAt({0, 0, 12});

  launch.setActive(true);
  frames(1, kDt);
  launch.setActive(false);
  ASSERT_EQ(rockets(), 1);
  frames(1, kDt);
  ASSERT_EQ(rockets(), 1) << "it went off on the player who launched it";
  EXPECT_GT(rocket()->transform().position().z, 1);
  // A frame is 0.05 s, so this is one second, well short of the four-second lifetime. The rocket's
  // absence therefore comes from the wall and not from the timeout.
  frames(20, kDt);
  EXPECT_EQ(rockets(), 0) << "it explodes on the wall";
  EXPECT_EQ(agent.health, 1500) << "and hurts the agent behind it";
}

TEST_F(RocketTest, ALauncherRocketThatHitsNothingIsGoneAfterFourSeconds) {
  auto& r = SceneObject::create("Rocket");
  r.addComponent<ShoulderRocketProjectile>();
  auto& agent = agentAt({0, 0, 3});
  // The two steps bracket the limit: one frame before four seconds the rocket is still there, one
  // frame after it is gone. The agent starts 3 units away, within blast reach, so its full health
  // shows that no explosion took place.
  advance(4 - kDt);
  EXPECT_EQ(rockets(), 1);
  advance(2 * kDt);
  EXPECT_EQ(rockets(), 0);
  EXPECT_EQ(agent.health, 2000) << "it vanishes without damage";
}

TEST_F(RocketTest, AHomingRocketFliesAtItsTargetAndWaitsOnItWithinOneFramesTravel) {
  auto& r = SceneObject::create("Rocket");
  auto& homing = r.addComponent<HelicopterRocket>();
  auto& target = SceneObject::create("Target");
  target.transform().setPosition({0, 0, 10});
  homing.Seek(&target.transform());
  advance(0.2f);  // 30 u/s: 6 units
  EXPECT_NEAR(r.transform().position().z, 6, 1e-3f);
  EXPECT_NEAR(r.transform().position().x, 0, 1e-3f);
  // The target moves aside: the rocket turns towards it.
  target.transform().setPosition({4, 0, 6});
  // From {0, 0, 6} the target lies 4 units along x, and one frame covers 30 * 0.05 = 1.5 units of
  // that.
  advance(kDt);
  EXPECT_NEAR(r.transform().position().x, 1.5f, 1e-3f);
  // Closer than one frame's travel (1.5 units): it goes onto the target and waits there for the
  // contact (this target has no body to touch).
  const Vec3 held = r.transform().position() + Vec3(0, 0, 1.2f);
  target.transform().setPosition(held);
  advance(5 * kDt);
  EXPECT_EQ(r.transform().position(), held);
  // One log line for each of the five frames spent on the target.
  EXPECT_EQ(engine::log::count("we hit something"), 5);
  advance(5);
  EXPECT_EQ(rockets(), 1) << "a rocket with a target is not timed out";
}

TEST_F(RocketTest, AHomingRocketWithoutATargetFliesStraightOnAndIsRemovedAfterFourSeconds) {
  struct Case {
    const char* what;
    bool loseTarget;
  };
  for (const Case& c : {Case{"never had one", false}, Case{"lost it in flight", true}}) {
    auto& r = SceneObject::create("Rocket");
    auto& homing = r.addComponent<HelicopterRocket>();
    SceneObject* target = nullptr;
    if (c.loseTarget) {
      target = &SceneObject::create("Target");
      // About 42 units away, while half a second of flight covers 15, so the rocket is still under
      // way along the diagonal when its target disappears.
      target->transform().setPosition({30, 0, 30});
      homing.Seek(&target->transform());
      advance(0.5f);
      engine::destroy(*target);
      advance(kDt);  // gone at the end of this frame
    }
    const Vec3 from = r.transform().position();
    advance(kDt);
    const Vec3 heading = glm::normalize(r.transform().position() - from);
    const Vec3 expected = c.loseTarget ? glm::normalize(Vec3(1, 0, 1)) : Vec3(0, 0, 1);
    EXPECT_NEAR(glm::distance(heading, expected), 0, 1e-3f) << c.what << ": keeps its heading";
    // Together with the frame above this makes 3.9 s without a target. In the second case the
    // rocket is by then about 4.45 s old, so its survival shows that the four seconds start at the
    // loss of the target, not at creation.
    advance(4 - 3 * kDt);
    EXPECT_EQ(rockets(), 1) << c.what;
    advance(5 * kDt);
    EXPECT_EQ(rockets(), 0) << c.what;
  }
}

TEST_F(RocketTest, TargetChoiceTakesTheNearestTaggedObjectWithinRange) {
  struct Case {
    const char* what;
    std::vector<Vec3> enemies;
    int chosen;  // index, or -1 for none
  };
  // The range of 15 is inclusive: 15 is chosen, 15.5 is not. In the first case the distances are
  // 12 and 10, so index 1 wins although it was created later.
  const std::vector<Case> cases{{"nearest of two", {{0, 0, 12}, {10, 0, 0}}, 1},
                                {"on the range", {{15, 0, 0}}, 0},
                                {"out of range", {{0, 0, 15.5f}}, -1},
                                {"a tie goes to the first", {{0, 0, 10}, {0, 0, -10}}, 0},
                                {"none", {}, -1}};
  for (const Case& c : cases) {
    std::vector<SceneObject*> objects;
    for (const Vec3& at : c.enemies) {
      auto& o = SceneObject::create("Enemy");
      o.setTag("Enemy");
      o.transform().setPosition(at);
      objects.push_back(&o);
    }
    // Closer than any of the enemies but with another tag, so a search that ignored tags would
    // pick it and fail.
    auto& other = SceneObject::create("Ally");
    other.setTag("Player");
    other.transform().setPosition({1, 0, 0});
    engine::Transform* got = nearestTarget({0, 0, 0}, "Enemy", 15);
    EXPECT_EQ(got, c.chosen < 0 ? nullptr : &objects[c.chosen]->transform()) << c.what;
    for (SceneObject* o : objects) engine::destroy(*o);
    engine::destroy(other);
    // Destroyed objects leave at the end of a frame. Without this one, the next case could still
    // find the old enemies.
    frames(1, kDt);
  }
}

// The player's multi-rocket launcher with its HUD button, and the helicopter's missile launcher with
// its own, on one HUD.
class LauncherTest : public RocketTest {
 protected:
  // Both stocks start at two, enough to fire, fire again and then be refused. The HUD is assembled
  // detached so that its components have their assets and buttons before they enter the scene.
  LauncherTest() {
    rocketTpl = rocketTemplate<HelicopterRocket>();
    settings.MultiRockets = 2;
    settings.HaveMultirocketBool = true;
    heli._RocketCount = 2;
    heli.haveRocket = true;

    auto hud = SceneObject::createDetached("Hud Canvas");
    auto& missileButtonObject = hud->adoptChild(SceneObject::createDetached("MissileButton"));
    missileButton = &missileButtonObject.addComponent<engine::Button>();
    auto& multiButtonObject = hud->adoptChild(SceneObject::createDetached("MultiRocketButton"));
    multiButton = &multiButtonObject.addComponent<engine::Button>();
    multi = &hud->addComponent<MultiRocket>();
    multi->playerObject = &settings;
    multi->MultirocketButton = multiButton;
    missile = &hud->addComponent<MissileButtonLauncher>();
    missile->heliObject = &heli;
    missile->missileButtonPressed = missileButton;

    auto& launchObject = SceneObject::create("MultiRocketLaunch");
    launch = &launchObject.addComponent<MultiRocketLaunch>();
    launch->MultiRocketPrefab = rocketTpl.get();
    launch->firePoint = &SceneObject::create("FirePoint", &launchObject).transform();
    launch->firePoint->setLocalPosition({0, 1.5f, 0});
    auto& heliRoot = SceneObject::create("SupportHeli");
    heliRoot.transform().setPosition({20, 0, 0});
    // The HUD finds the launchers by object name, so the unusual spelling here has to stay as the
    // lookup expects it.
    auto& missileObject = SceneObject::create("MissileLAuncher", &heliRoot);
    launcher = &missileObject.addComponent<MissileLauncher>();
    launcher->MissilePrefab = rocketTpl.get();
    launcher->firePoint = &SceneObject::create("FirePoint", &missileObject).transform();
    launcher->partToRotate = &SceneObject::create("Turret", &missileObject).transform();
    // The HUD last: its creation looks for both launchers by name.
    rt.scene().adopt(std::move(hud));
  }

  // The first frame: each test places its agents before it.
  void start() { frames(1, kDt); }

  std::unique_ptr<engine::Template> rocketTpl;
  // The HUD components point at these two assets, so a test can read what a shot has cost or
  // change the stock directly.
  PlayerSettingsDataAssets settings;
  HelicopDataAsset heli;
  // These pointers own nothing; the objects behind them belong to the scene.
  engine::Button* missileButton = nullptr;
  engine::Button* multiButton = nullptr;
  MultiRocket* multi = nullptr;
  MissileButtonLauncher* missile = nullptr;
  MultiRocketLaunch* launch = nullptr;
  MissileLauncher* launcher = nullptr;
};

TEST_F(LauncherTest, WithoutAnEnemyInRangeTheButtonsStayOffAndNothingIsSpent) {
  agentAt({0, 0, 40});
  start();
  advance(1);
  EXPECT_FALSE(multiButton->interactable);
  EXPECT_FALSE(missileButton->interactable);
  // Called directly, so the request gets through although the button is not interactable. It stays
  // pending, and no stock is taken until a rocket is really fired.
  multi->missileLaunched();
  missile->missileLaunched();
  advance(3);
  EXPECT_EQ(rockets(), 0);
  EXPECT_EQ(settings.MultiRockets, 2);
  EXPECT_EQ(heli._RocketCount, 2);
  EXPECT_TRUE(launch->attack) << "the request waits for a target";
  EXPECT_TRUE(launcher->attack);
}

TEST_F(LauncherTest, TheMultiRocketButtonFiresTwoRocketsForOneFromTheStockAndIsRefusedAtZero) {
  auto& agent = agentAt({0, 0, 10});
  // Requested before the first frame, so the launcher already has a request waiting when it first
  // finds the agent.
  multi->missileLaunched();
  start();
  frames(2, kDt);
  EXPECT_EQ(rockets(), 1) << "a request fires as soon as there is a target";
  EXPECT_EQ(settings.MultiRockets, 1);
  advance(0.5f);
  EXPECT_EQ(agent.health, 1950);
  advance(0.6f);
  EXPECT_EQ(agent.health, 1900) << "the second rocket 0.6 s later";
  EXPECT_EQ(settings.MultiRockets, 1) << "the second rocket is free";
  EXPECT_TRUE(multiButton->interactable);

  // The last one (after the countdown), then the stock is empty and the button does nothing.
  multi->missileLaunched();
  // Long enough for the countdown to end and for both rockets of the pair to land: 1900 - 2 * 50 =
  // 1800.
  advance(2.5f);
  EXPECT_EQ(settings.MultiRockets, 0);
  EXPECT_EQ(agent.health, 1800);
  EXPECT_FALSE(settings.HaveMultirocketBool);
  multi->missileLaunched();
  EXPECT_FALSE(launch->attack);
  advance(3);
  EXPECT_EQ(agent.health, 1800);
  // Rockets bought later make it usable again.
  settings.MultiRockets = 1;
  // Nobody sets the flag here: one frame is enough for it to follow the stock back up from zero.
  advance(kDt);
  EXPECT_TRUE(settings.HaveMultirocketBool);
}

TEST_F(LauncherTest, TheMissileButtonFiresOneMissileAtOnceAndTheNextAfterTheCountdown) {
  // Straight ahead of the helicopter at x = 20 and 10 units from its launcher, but about 22 units
  // from the player's launcher at the origin.
  auto& agent = agentAt({20, 0, 10});
  missile->missileLaunched();
  start();
  frames(2, kDt);
  EXPECT_EQ(rockets(), 1);
  EXPECT_EQ(heli._RocketCount, 1);
  EXPECT_NEAR(engine::angleDegrees(launcher->partToRotate->rotation(), engine::Quat{1, 0, 0, 0}), 0, 1e-3f)
      << "the turret turns to the agent straight ahead (+z)";
  missile->missileLaunched();  // within the 2 s countdown: waits
  advance(1);
  EXPECT_EQ(heli._RocketCount, 1);
  EXPECT_EQ(agent.health, 1950);
  EXPECT_TRUE(missileButton->interactable);
  // Brings the wait to 2.2 s, past the countdown, so the pending request now fires without another
  // press.
  advance(1.2f);
  EXPECT_EQ(heli._RocketCount, 0);
  // The flag and the button are checked one frame after the last missile has left the stock.
  advance(kDt);
  EXPECT_FALSE(heli.haveRocket);
  EXPECT_FALSE(missileButton->interactable) << "no rockets left";
  missile->missileLaunched();
  EXPECT_FALSE(launcher->attack);
  // Time for the second missile to land. Each request costs one missile and 50 health, so two
  // leave 1900, and the refused press adds nothing.
  advance(2);
  EXPECT_EQ(agent.health, 1900);
}

}  // namespace
