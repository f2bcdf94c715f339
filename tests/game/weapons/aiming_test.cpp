// The aiming aids of the weapon in hand: the scope button narrows the view and fires by itself only
// while an enemy is under the centre of the view; the crosshair's bars spread while firing and close
// after; the red dot starts hidden; casings fly while firing.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/camera.h"
#include "engine/fx/screen.h"
#include "engine/math/random.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/gui.h"
#include "game/enemies/health/enemy_health.h"
#include "game/weapons/collimator.h"
#include "game/weapons/crosshair.h"
#include "game/weapons/scope.h"
#include "game/weapons/shell_eject.h"
#include "support/weapon_fixture.h"

namespace {

using engine::SceneObject;
using gwtest::WeaponTest;

class ScopeTest : public gwtest::WeaponTest {
 protected:
  // The eye hangs under the fixture's camera, so turning that camera turns the view. Tag, overlay
  // and scope are in place before the frame runs, so the scope's first update finds them.
  ScopeTest() {
    SceneObject& eye = SceneObject::create("MainCamera", &camera->object());
    eye.setTag("MainCamera");
    view = &eye.addComponent<engine::Camera>();
    overlay = &SceneObject::create("ScopeOverlay");
    overlay->setActive(false);
    button = &SceneObject::create("ScopeButton");
    scope = &button->addComponent<Scope>();
    scope->ScopeUI = overlay;
    frames(1);
  }

  // A box 10 m ahead of the view.
  SceneObject& ahead(const char* name) {
    // The box is 2 m deep, so its near face is at 9 m. The collider is what the view can hit; the
    // caller adds the component that makes it an enemy.
    SceneObject& o = SceneObject::create(name);
    o.transform().setPosition({0, 0, 10});
    o.addComponent<engine::BoxCollider>().size = {2, 2, 2};
    return o;
  }

  engine::Camera* view = nullptr;
  SceneObject* overlay = nullptr;
  SceneObject* button = nullptr;
  Scope* scope = nullptr;
};

struct ScopeCase {
  const char* what;
  bool enemyHealth, aiAgent, wall;
  // One expectation for three signs of firing: the scope's TrueValue, the weapon's Fire and the
  // logged shot.
  bool fires;
};
// GoogleTest picks this up and names the case in its output instead of printing the struct's
// bytes.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.what; }

class ScopeInViewTest : public ScopeTest, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(ScopeInViewTest, HeldScopeNarrowsTheViewAndFiresOnlyAtAnEnemy) {
  const ScopeCase& c = GetParam();
  // The wall row gets a bare box and the last row gets no target, so both ways of not seeing an
  // enemy are covered.
  if (c.wall || c.enemyHealth || c.aiAgent) {
    SceneObject& target = ahead("Target");
    if (c.enemyHealth) target.addComponent<EnemyHealth>().health = 100;
    if (c.aiAgent) target.addComponent<engine::AiAgent>().health = 100;
  }
  // The handler is called directly, and overlay and view are checked before a frame runs: both
  // change inside the call, while firing needs the frames that follow.
  scope->OnPointerDown();
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(view->fieldOfView, 40);
  // The fire passes through two objects: the scope raises TrueValue on the weapon, and the
  // weapon's own update turns that into Fire. Several frames make the check independent of which
  // updates first.
  frames(3);
  EXPECT_EQ(gun->TrueValue, c.fires);
  EXPECT_EQ(gun->Fire, c.fires) << "the weapon fires without the fire button";
  EXPECT_EQ(engine::log::count("shoot") > 0, c.fires);

  scope->OnPointerUp();
  frames(2);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(view->fieldOfView, 60);
  EXPECT_FALSE(gun->TrueValue);
  EXPECT_FALSE(gun->Fire);
}

INSTANTIATE_TEST_SUITE_P(Targets, ScopeInViewTest,
                         ::testing::Values(ScopeCase{"enemy health", true, false, false, true},
                                           ScopeCase{"enemy-AI agent", false, true, false, true},
                                           ScopeCase{"a wall", false, false, true, false},
                                           ScopeCase{"nothing at all", false, false, false, false}));

TEST_F(ScopeTest, LookingAwayFromTheEnemyStopsTheFire) {
  ahead("Zombie").addComponent<EnemyHealth>().health = 100;
  scope->OnPointerDown();
  frames(2);
  ASSERT_TRUE(gun->TrueValue);
  // A quarter turn about the vertical axis takes the enemy out of view while the pointer stays
  // down, so it is the view and not a release that ends the fire.
  camera->transform().setLocalRotation(engine::eulerToQuat({0, 90, 0}));
  frames(2);
  EXPECT_FALSE(gun->TrueValue);
  EXPECT_FALSE(gun->Fire);
}

TEST_F(ScopeTest, HidingTheHeldButtonLetsGoOfTheScope) {
  ahead("Zombie").addComponent<EnemyHealth>().health = 100;
  scope->OnPointerDown();
  frames(2);
  // No OnPointerUp is called in this test, so the scope has to undo overlay, view and pointerDown
  // because its button goes inactive.
  button->setActive(false);  // the pistol was chosen with the scope held
  frames(1);
  EXPECT_FALSE(scope->pointerDown);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(view->fieldOfView, 60);
}

class CrosshairTest : public gwtest::WeaponTest {
 protected:
  CrosshairTest() {
    crosshairObject = &SceneObject::create("Crosshair", &camera->object());
    crosshair = &crosshairObject->addComponent<Crosshair>();
  }
  SceneObject* crosshairObject = nullptr;
  Crosshair* crosshair = nullptr;
};

TEST_F(CrosshairTest, HidesItselfWhenCreatedAndDrawsFourBarsAroundTheCentre) {
  // Checked before the first frame, so the hiding belongs to creation.
  EXPECT_FALSE(crosshairObject->activeSelf());
  ASSERT_TRUE(crosshair->tex);
  EXPECT_EQ(crosshair->tex->appliedPixels().at(0), engine::colors::white);
  const engine::Gui& gui = rt.service<engine::Gui>();
  crosshairObject->setActive(true);
  frames(1);
  const auto& commands = gui.commands();
  std::vector<engine::Rect> bars;
  for (const engine::GuiCommand& command : commands) {
    // Told apart by the crosshair's own texture, so boxes drawn by others would not disturb the
    // count.
    if (command.kind == engine::GuiCommand::Kind::Box && command.style.background == crosshair->tex.get())
      bars.push_back(command.rect);
  }
  ASSERT_EQ(bars.size(), 4u);
  const float cx = static_cast<float>(engine::screen().width / 2), cy = static_cast<float>(engine::screen().height / 2);
  // The bars are compared by index, so their order counts too: above, below, right, left. The
  // upper one starts at cy - 40, which is the gap of 20 plus its length of 20, and ends 20 short
  // of the centre.
  struct Bar {
    float x, y, w, h;
  };
  // Gap 20, bars 3 x 20 (half width 1).
  const Bar want[] = {
      {cx - 1, cy - 40, 3, 20}, {cx - 1, cy + 20, 3, 20}, {cx + 20, cy - 1, 20, 3}, {cx - 40, cy - 1, 20, 3}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(bars[i].x, want[i].x) << i;
    EXPECT_FLOAT_EQ(bars[i].y, want[i].y) << i;
    EXPECT_FLOAT_EQ(bars[i].width, want[i].w) << i;
    EXPECT_FLOAT_EQ(bars[i].height, want[i].h) << i;
  }
}

// The steps build on each other. 20 + 150 x 0.1 gives 35; 0.2 s more would give 65 and is held at
// 60; letting go for 0.2 s takes off 25, back to 35; another second stops at 20. The last step
// shows that walking spreads the gap like firing does.
TEST_F(CrosshairTest, GapSpreadsWhileFiringAndClosesAfter) {
  crosshairObject->setActive(true);
  frames(1);
  struct Step {
    const char* what;
    bool mouse, w;
    int frames;  // of 0.02 s
    float gap;
  };
  // Opens at 150 px/s up to 60, closes at 125 px/s down to 20.
  for (const Step& s : {Step{"fire 0.1 s", true, false, 5, 35}, Step{"fire 0.2 s more", true, false, 10, 60},
                        Step{"let go 0.2 s", false, false, 10, 35}, Step{"let go 1 s more", false, false, 50, 20},
                        Step{"W held 0.1 s", false, true, 5, 35}}) {
    input->setMouseButton(0, s.mouse);
    input->setKey(engine::KeyCode::W, s.w);
    frames(s.frames, 0.02f);
    EXPECT_NEAR(crosshair->spread.spread, s.gap, 1e-3f) << s.what;
  }
}

TEST_F(WeaponTest, RedDotHidesOnItsFirstFrame) {
  SceneObject& dot = SceneObject::create("Collimator", weaponObject);
  dot.addComponent<Collimator>();
  frames(1);
  EXPECT_FALSE(dot.activeSelf());
}

TEST_F(WeaponTest, CasingsFlyOutAtTheFireRateWhileFiring) {
  auto casingRoot = SceneObject::createDetached("Casing");
  // Without gravity a casing keeps the velocity it was thrown with, so it can still be compared
  // exactly at the end.
  casingRoot->addComponent<engine::RigidBody>().useGravity = false;
  engine::Template casing(std::move(casingRoot));
  SceneObject& port = SceneObject::create("Shell", weaponObject);
  auto& eject = port.addComponent<ShellEject>();
  eject.bulletCasing = &casing;
  // Counts every body in the scene, which works because the weapon's set-up has none; the check
  // before firing proves that.
  const auto casings = [] { return engine::findObjectsOfType<engine::RigidBody>(); };
  runFor(0.5f, 0.02f);
  EXPECT_TRUE(casings().empty()) << "no casings without firing";
  // The casings leave the game's seeded random sequence alone.
  engine::random::seed(7);
  input->setMouseButton(0, true);
  runFor(0.5f, 0.02f);
  // After seed 7 this equals the first number of the sequence only if firing drew none; reseeding
  // and drawing again gives that number to compare with.
  const int drawnAfter = engine::random::range(0, 1 << 30);
  engine::random::seed(7);
  EXPECT_EQ(drawnAfter, engine::random::range(0, 1 << 30));
  const auto thrown = casings();
  // About ten casings a second over half a second, with one to spare either way for where the
  // first falls.
  EXPECT_GE(thrown.size(), 4u);
  EXPECT_LE(thrown.size(), 6u);
  for (engine::RigidBody* body : thrown) {
    // Out to the port's left (-x), upwards 4 or 5, backwards 0 or 1, in world space.
    const engine::Vec3 local = port.transform().inverseTransformDirection(body->velocity());
    EXPECT_NEAR(local.x, -3, 1e-3f);
    // Each component takes one of two whole values, so 4.5 upwards would fail although it lies
    // between them.
    EXPECT_TRUE(std::fabs(local.y - 4) < 1e-3f || std::fabs(local.y - 5) < 1e-3f) << local.y;
    EXPECT_TRUE(std::fabs(local.z) < 1e-3f || std::fabs(local.z + 1) < 1e-3f) << local.z;
  }
}

}  // namespace
