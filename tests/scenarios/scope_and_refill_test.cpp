// The shipped levels' aiming aids and pistol refill, used as a player uses them: a finger held on the
// on-screen scope button narrows the view, shows the scope overlay and fires the rifle at a zombie in
// the middle of the view; the HUD's refill button fills the pistol. Each level starts with the button
// that fits its weapon in hand: the scope, or the refill for the pistol.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "engine/physics/queries.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/health/enemy_health.h"
#include "game/game_types.h"
#include "game/weapons/gun_controller.h"
#include "support/engine_test.h"
#include "tap.h"

namespace {

using engine::SceneObject;

constexpr float kDt = 1.0f / 50.0f;

class ScopeAndRefill : public gwtest::EngineTest {
 protected:
  ScopeAndRefill() {
    registerAllTypes();
    engine::statics::resetAll();
    engine::setDataFolder(gwtest::ownTempDir("scope_and_refill"));
    engine::preferences().deleteAll();
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }

  bool load(const char* scene) {
    if (!rt.service<engine::SceneManager>().loadScene(scene)) return false;
    frames(5, kDt);
    return true;
  }
  static SceneObject* child(const char* root, size_t index) {
    SceneObject* r = engine::findObject(root);
    return r ? r->child(index) : nullptr;
  }
  static Gun_Controller* weaponInHand() {
    SceneObject* player = engine::findObject("Player");
    return player ? player->getComponentInChildren<Gun_Controller>() : nullptr;
  }
  static engine::Camera* mainCamera() { return engine::Camera::main(); }

  engine::ScriptedInput* input = nullptr;
};

TEST_F(ScopeAndRefill, EachLevelShowsTheButtonOfItsWeaponInHand) {
  struct Case {
    const char* scene;
    bool pistol;
  };
  for (const Case& c : {Case{"Level1", false}, Case{"Level2", true}, Case{"Level3", true}, Case{"Level4", false},
                        Case{"Level5", false}}) {
    ASSERT_TRUE(load(c.scene)) << c.scene;
    Gun_Controller* weapon = weaponInHand();
    ASSERT_NE(weapon, nullptr) << c.scene;
    EXPECT_EQ(weapon->object().tag() == "AutomaticPistol", c.pistol) << c.scene;
    SceneObject* scopeButton = child("InputHost", 3);
    SceneObject* refillButton = child("Hud Canvas", 16);
    ASSERT_TRUE(scopeButton && refillButton) << c.scene;
    EXPECT_EQ(scopeButton->activeInHierarchy(), !c.pistol) << c.scene;
    EXPECT_EQ(refillButton->activeInHierarchy(), c.pistol) << c.scene;
    EXPECT_FLOAT_EQ(mainCamera()->fieldOfView, 60) << c.scene;
  }
}

TEST_F(ScopeAndRefill, AFingerOnTheScopeFiresTheRifleAtAZombieInView) {
  ASSERT_TRUE(load("Level1"));
  Gun_Controller* rifle = weaponInHand();
  SceneObject* hud = engine::findObject("Hud Canvas");
  SceneObject* overlay = hud ? hud->findChild("ScopeOverlay") : nullptr;
  ASSERT_TRUE(rifle && overlay);
  frames(40, kDt);  // the rifle's draw clip plays out

  // A zombie 8 m straight ahead, standing on the ground.
  const engine::Transform& eye = mainCamera()->transform();
  std::vector<std::string> errors;
  engine::Template* zombieTemplate = engine::content().findTemplate("Zombie", errors);
  ASSERT_NE(zombieTemplate, nullptr);
  engine::RaycastHit ground;
  const engine::Vec3 ahead = eye.position() + engine::withoutVertical(eye.forward()) * 8.0f;
  ASSERT_TRUE(engine::physics::raycast(ahead, {0, -1, 0}, &ground, 10));
  SceneObject& zombie = engine::instantiate(*zombieTemplate, ground.point, engine::Quat{1, 0, 0, 0});
  auto* health = zombie.getComponent<EnemyHealth>();
  ASSERT_NE(health, nullptr);
  frames(2, kDt);
  const float fullHealth = health->Health();
  const int fullClip = rifle->clip;

  // Without the scope, nothing fires by itself.
  frames(25, kDt);
  EXPECT_EQ(rifle->clip, fullClip);

  const engine::Vec2 button = engine::layoutOf(*child("InputHost", 3)).rect.center();
  input->setTouch(1, button);
  frames(25, kDt);
  EXPECT_FLOAT_EQ(mainCamera()->fieldOfView, 40);
  EXPECT_TRUE(overlay->activeInHierarchy());
  EXPECT_LT(rifle->clip, fullClip) << "the rifle fires by itself at the zombie";
  EXPECT_LT(health->Health(), fullHealth);

  input->endTouch(1);
  frames(10, kDt);
  EXPECT_FLOAT_EQ(mainCamera()->fieldOfView, 60);
  EXPECT_FALSE(overlay->activeInHierarchy());
  const int clipAfter = rifle->clip;
  frames(25, kDt);
  EXPECT_EQ(rifle->clip, clipAfter) << "released, the rifle stops";
}

TEST_F(ScopeAndRefill, TheRefillButtonFillsThePistol) {
  ASSERT_TRUE(load("Level3"));
  Gun_Controller* pistol = weaponInHand();
  ASSERT_TRUE(pistol && pistol->object().tag() == "AutomaticPistol");
  frames(40, kDt);
  pistol->clip = 4;
  pistol->AmmoReserve = 10;
  gwtest::tap(rt, *input, *child("Hud Canvas", 16), kDt);
  EXPECT_EQ(pistol->clip, 20);
  EXPECT_EQ(pistol->AmmoReserve, 500);
}

}  // namespace
