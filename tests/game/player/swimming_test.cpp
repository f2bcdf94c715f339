// Water: the volumes that register with the player, swimming at the surface (treading, paddling,
// climbing out at the edge) and diving under water.
#include "game/player/modular/swimming.h"

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/settings.h"
#include "modular_rig.h"

namespace {

class SwimmingTest : public ModularRigTest {
 protected:
  // A pool standing on the floor: water 3 m deep, 40 m across, its surface at y = 3, and a step 0.8 m
  // under the surface at z > 16.
  void SetUp() override {
    ModularRigTest::SetUp();
    for (int layer = 0; layer < engine::kLayerCount; ++layer)
      engine::physicsSettings().setLayersCollide(kWater, layer, false);
    box("WaterSurface", {0, 3, 0}, {40, 0.01f, 40}, kWater);
    top = &volume("WaterTop", {0, 2.75f, 0}, {40, 1.5f, 40}, WaterHelper::WaterType::top);
    deep = &volume("WaterDeep", {0, 1, 0}, {40, 2, 40}, WaterHelper::WaterType::underwater);
    box("Step", {0, 1.1f, 18}, {40, 2.2f, 4});
  }
  void TearDown() override {
    for (int layer = 0; layer < engine::kLayerCount; ++layer)
      engine::physicsSettings().setLayersCollide(kWater, layer, true);
  }

  WaterHelper& volume(const char* name, engine::Vec3 centre, engine::Vec3 size, WaterHelper::WaterType type) {
    auto& o = box(name, centre, size);
    o.getComponent<engine::BoxCollider>()->isTrigger = true;
    auto& w = o.addComponent<WaterHelper>();
    w.type = type;
    return w;
  }
  float level() const { return 3.005f - 1 * 0.5f; }  // the surface less halfheight x 0.5

  WaterHelper* top = nullptr;
  WaterHelper* deep = nullptr;
};

TEST_F(SwimmingTest, FallingInTheWaterSwimsAtTheSurfaceAndTreads) {
  spawnPlayer({0, 3.5f, 0});
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::surfaceSwimming; }, 2));
  EXPECT_FLOAT_EQ(cc->height, 1) << "the capsule shrinks without a crouch status";
  EXPECT_EQ(surface->waterHelpers.size(), 2u) << "both volumes registered on the way in";
  EXPECT_NEAR(surface->getWaterLevel(), level(), 1e-3f);
  float lowest = 100, highest = -100;
  for (int i = 0; i < 150; ++i) {
    rt.frame(kDt);
    ASSERT_EQ(controller->status, Status::surfaceSwimming) << "frame " << i;
    lowest = std::min(lowest, position().y);
    highest = std::max(highest, position().y);
  }
  EXPECT_NEAR(lowest, level(), 0.3f) << "bobs about the level";
  EXPECT_NEAR(highest, level(), 0.3f);
  EXPECT_GT(highest - lowest, 0.005f) << "treading moves";
  // Paddling forward at 2 m/s.
  hold(engine::KeyCode::D);
  frames(30, kDt);
  const float x = position().x;
  frames(25, kDt);
  EXPECT_NEAR(position().x - x, 2 * 25 * kDt, 0.1f);
  EXPECT_EQ(controller->status, Status::surfaceSwimming);
}

TEST_F(SwimmingTest, DivingWithTheDownAxisSwimsUnderwaterAndSurfacingSwimsAtTheTopAgain) {
  spawnPlayer({0, 3.5f, 0});
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::surfaceSwimming; }, 2));
  hold(engine::KeyCode::LeftControl);  // "Elevate" down
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::underwaterSwimming; }, 2));
  EXPECT_TRUE(surface->isInWater());
  EXPECT_FALSE(surface->onWaterSurface());
  frames(10, kDt);
  EXPECT_NEAR(core->moveDirection.y, -1, 0.05f) << "no gravity under water, the axis alone";
  hold(engine::KeyCode::LeftControl, false);
  frames(30, kDt);  // the axis falls back to 0
  const float y = position().y;
  frames(50, kDt);
  EXPECT_NEAR(position().y, y, 0.05f) << "hangs in the water without input";
  EXPECT_EQ(controller->status, Status::underwaterSwimming);
  hold(engine::KeyCode::Space);  // "Elevate" up
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::surfaceSwimming; }, 3));
}

class LookDownTest : public SwimmingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LookDownTest, LookingDownWhileSwimmingForwardDivesOnlyWithTheUnderwaterMode) {
  const bool enabled = GetParam();
  spawnPlayer({0, 3.5f, 10}, 180);  // facing away from the step
  underwater->setEnabled(enabled);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::surfaceSwimming; }, 2));
  look->_mouseAbsolute.y = -80;
  frames(2, kDt);
  ASSERT_LT(surface->cameraMovement->forward().y, -0.5f) << "the camera looks down";
  hold(engine::KeyCode::W);
  EXPECT_EQ(runUntil([&] { return controller->status == Status::underwaterSwimming; }, 4), enabled);
  if (!enabled) {
    EXPECT_EQ(controller->status, Status::surfaceSwimming) << "treads on";
  }
}

INSTANTIATE_TEST_SUITE_P(UnderwaterMode, LookDownTest, ::testing::Bool());

TEST_F(SwimmingTest, ASwimmerWhoReachesShallowGroundWalksOut) {
  spawnPlayer({0, 3.5f, 12});
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::surfaceSwimming; }, 2));
  hold(engine::KeyCode::W);
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::surfaceSwimming; }, 4));
  EXPECT_GT(position().z, 15.5f) << "on the step";
  EXPECT_FLOAT_EQ(cc->height, 2) << "stood up";
}

TEST_F(SwimmingTest, TheUpAxisJumpsOutOnlyFromHighEnoughAboveTheLevel) {
  spawnPlayer({0, 3.5f, 0});
  ASSERT_TRUE(runUntil([&] { return surface->canJumpOutOfWater; }, 2));
  // Just below half the crouch height above the level "Elevate" swims up; at it, the player jumps out.
  struct Case {
    float aboveLevel;
    bool jumpsOut;
  };
  for (const Case& c : {Case{0.3f, false}, Case{0.6f, true}}) {
    core->ResetPositionTo({0, level() + c.aboveLevel, 0});
    controller->status = Status::surfaceSwimming;
    hold(engine::KeyCode::Space);
    frames(2, kDt);
    hold(engine::KeyCode::Space, false);
    EXPECT_EQ(controller->status != Status::surfaceSwimming, c.jumpsOut) << c.aboveLevel;
    if (c.jumpsOut) {
      EXPECT_GT(core->moveDirection.y, 5) << "jumped";
      EXPECT_FLOAT_EQ(cc->height, 2);
    }
  }
}

TEST_F(SwimmingTest, LeavingAVolumeClearsItsFlagWhoeverLeaves) {
  spawnPlayer({0, 3.5f, 0});
  ASSERT_TRUE(runUntil([&] { return top->PlayerIsInWater(); }, 2));
  // Another collider leaving the band clears the flag (within a step the order of its exit and the
  // player's stay is the engine's, so the exit is delivered here directly); the player's next stay
  // sets it again.
  auto& other = box("Crate", {30, 0.5f, 30}, {1, 1, 1});
  top->triggerExited(*other.getComponent<engine::BoxCollider>());
  const bool cleared = !top->PlayerIsInWater();
  EXPECT_TRUE(cleared);
  frames(2, kDt);
  EXPECT_TRUE(top->PlayerIsInWater());
}

}  // namespace
