// The modular gun's sway: it lags against a steady look and tilts with it, scaled by the square of the
// multiplier the gun controller sets, and stays still while the multiplier is 0.
#include "game/gunframework/hand_sway.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "support/engine_test.h"

namespace {

// Turns the view with scripted mouse moves and checks where the arms come to rest. The fixture
// builds a camera with the arms below it and an interpolation controller, and lookRight() feeds
// one mouse move per frame. The tests wait 20 simulated seconds before comparing, because the sway
// glides towards its goal and does not jump there.
class HandSwayTest : public gwtest::EngineTest {
 protected:
  HandSwayTest() {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    engine::SceneObject::create("Interpolation").addComponent<InterpolationController>();
    auto& camera = engine::SceneObject::create("Camera");
    arms = &engine::SceneObject::create("Arms", &camera);
    // The resting place is set before the sway is added, and the tests measure every offset from
    // it.
    arms->transform().setLocalPosition(rest);
    sway = &arms->addComponent<HandSway>();
    arms->addComponent<InterpolatedTransformUpdater>();
  }

  // Looks right at a steady rate for `seconds`.
  void lookRight(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      input->moveMouse({20, 0});
      rt.frame(1.0f / 60);
    }
  }

  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* arms = nullptr;
  HandSway* sway = nullptr;
  const engine::Vec3 rest{0.2f, -0.3f, 0.4f};
};

TEST_F(HandSwayTest, SteadyLookSettlesAtTheSquaredMultiplier) {
  struct Case {
    float set, kept;
  };
  // The multiplier is held to 0 .. 1, so 3 is kept as 1 and -2 as 0. The cases share one pair of
  // arms, and each starts from where the last one settled.
  for (const Case& c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{3, 1}, Case{-2, 0}}) {
    sway->SetSwayMultiplier(c.set);
    EXPECT_FLOAT_EQ(sway->swayMultiplier, c.kept) << c.set;
    lookRight(20);
    ASSERT_GT(sway->look.x, 0);
    EXPECT_FLOAT_EQ(sway->rawLook.x, 1);
    // Squaring makes small multipliers weaker still: 0.5 leaves a quarter of the sway, not half.
    const float m = c.kept * c.kept;
    const engine::Vec3 p = arms->transform().localPosition();
    EXPECT_NEAR(p.x, rest.x - m * sway->minAmount, 1e-4f) << c.set;
    EXPECT_NEAR(p.y, rest.y, 1e-4f) << c.set;
    EXPECT_NEAR(p.z, rest.z, 1e-4f) << c.set;
    const engine::Vec3 e = arms->transform().localEulerAngles();
    // Euler angles may come back as 359.9 instead of -0.1. Adding 180, wrapping and taking 180 off
    // again gives a signed angle near zero that can be compared.
    EXPECT_NEAR(engine::normalizeAngle(e.z + 180) - 180, m * sway->tiltAngle * sway->look.x, 0.05f) << c.set;
    EXPECT_NEAR(engine::normalizeAngle(e.x + 180) - 180, 0, 0.05f) << c.set;
  }
}

TEST_F(HandSwayTest, PositionSwayIsCappedAndGlidesBackWhenTheLookStops) {
  sway->SetSwayMultiplier(1);
  sway->minAmount = 0.5f;  // a sway larger than the cap
  lookRight(20);
  EXPECT_NEAR(arms->transform().localPosition().x, rest.x - sway->maxAmount, 1e-4f);
  // No mouse moves are sent during this run, so the look fades and the arms return to rest.
  runFor(20);
  EXPECT_NEAR(arms->transform().localPosition().x, rest.x, 1e-4f);
  EXPECT_NEAR(engine::angleDegrees(arms->transform().localRotation(), engine::Quat{1, 0, 0, 0}), 0, 0.05f);
}

}  // namespace
