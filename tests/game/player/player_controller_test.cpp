// The modular player's controller and movement core: the status machine and its events, sprint
// stamina, crouching and the stand-up test, the jump latch, air control and forced moves.
#include "game/player/modular/player_controller.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "modular_rig.h"

namespace {

class PlayerControllerTest : public ModularRigTest {
 protected:
  void SetUp() override {
    ModularRigTest::SetUp();
    spawnPlayer({0, 0, 0}, 0, false);
    statuses.clear();
  }
};

TEST_F(PlayerControllerTest, FirstFrameSetsUpFromTheCapsule) {
  EXPECT_EQ(controller->movement.get(), core);
  EXPECT_EQ(controller->playerInput.get(), playerInput);
  EXPECT_EQ(controller->camera.get(), look);
  EXPECT_EQ(controller->animateLean.get(), lean);
  EXPECT_FLOAT_EQ(controller->info.rayDistance, 1 + 0.5f + 0.175f);
  EXPECT_FLOAT_EQ(controller->crouchCamAdjust, -0.5f);
  EXPECT_FLOAT_EQ(controller->stamina, 6);
  EXPECT_TRUE(core->grounded);
}

TEST_F(PlayerControllerTest, StatusChangesRaiseTheirEventWithTheNewStatusOnce) {
  hold(engine::KeyCode::W);
  frames(10, kDt);
  EXPECT_EQ(controller->status, Status::walking);
  hold(engine::KeyCode::W, false);
  frames(40, kDt);  // the smoothed axis falls back to 0
  EXPECT_EQ(controller->status, Status::idle);
  for (Status expected : {Status::crouching, Status::idle}) {  // C crouches, C again stands (walking, then idle)
    input->tap(engine::KeyCode::C);
    frames(30, kDt);
    EXPECT_EQ(controller->status, expected);
  }
  EXPECT_EQ(statuses,
            (std::vector<Status>{Status::walking, Status::idle, Status::crouching, Status::walking, Status::idle}));
  controller->ChangeStatus(Status::idle);
  EXPECT_EQ(statuses.size(), 5u) << "no event for the status it already has";
}

TEST_F(PlayerControllerTest, InputOfExactly002IsNoInputAndDiagonalsAreScaled) {
  EXPECT_NEAR(glm::length(engine::Vec2{0.7071f, 0.7071f}), 0.99999f, 1e-5f);
  hold(engine::KeyCode::W);
  hold(engine::KeyCode::D);
  frames(30, kDt);
  EXPECT_NEAR(playerInput->raw().x, 0.7071f, 1e-6f);
  EXPECT_NEAR(glm::length(playerInput->input()), 0.99999f, 1e-4f);
  EXPECT_EQ(controller->status, Status::walking);
}

TEST_F(PlayerControllerTest, SprintStaminaDrainsRefillsAndNeedsReserveOrMinimum) {
  hold(engine::KeyCode::LeftShift);
  hold(engine::KeyCode::W);
  frames(2, kDt);
  EXPECT_EQ(controller->status, Status::sprinting);
  // Six seconds of sprinting empty the stamina; then the player walks.
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::walking; }, 6.5f));
  EXPECT_LE(controller->stamina, 0.03f);
  EXPECT_TRUE(controller->forceSprintReserve);
  // Ran dry: the sprint starts again only once 4 s are back (not at 2).
  runFor(3.0f, kDt);
  EXPECT_EQ(controller->status, Status::walking);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::sprinting; }, 1.5f));
  EXPECT_NEAR(controller->stamina, 4, 0.05f);
  EXPECT_FALSE(controller->forceSprintReserve);
  // Released early, a sprint starts again from the minimum of 2.
  runUntil([&] { return controller->stamina < 1.5f; }, 4);
  hold(engine::KeyCode::LeftShift, false);
  frames(2, kDt);
  EXPECT_EQ(controller->status, Status::walking);
  hold(engine::KeyCode::LeftShift);
  frames(2, kDt);
  EXPECT_EQ(controller->status, Status::walking) << "below the minimum";
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::sprinting; }, 1.0f));
  EXPECT_NEAR(controller->stamina, 2, 0.05f);
}

TEST_F(PlayerControllerTest, SprintNeedsForwardInput) {
  controller->stamina = 6;
  hold(engine::KeyCode::LeftShift);
  for (engine::KeyCode k : {engine::KeyCode::A, engine::KeyCode::S}) {
    hold(k);
    frames(3, kDt);
    EXPECT_EQ(controller->status, Status::walking);
    hold(k, false);
  }
}

TEST_F(PlayerControllerTest, StandingUpUnderALowCeilingIsRefused) {
  hold(engine::KeyCode::C);
  frames(2, kDt);
  hold(engine::KeyCode::C, false);
  frames(20, kDt);
  ASSERT_EQ(controller->status, Status::crouching);
  EXPECT_FLOAT_EQ(cc->height, 1);
  box("Ceiling", {0, 1.6f, 0}, {4, 0.2f, 4});  // 1.5 m of room: too low to stand
  frames(2, kDt);
  for (engine::KeyCode k : {engine::KeyCode::C, engine::KeyCode::Space}) {
    hold(k);
    frames(4, kDt);
    hold(k, false);
    frames(10, kDt);
    EXPECT_EQ(controller->status, Status::crouching);
    EXPECT_FLOAT_EQ(cc->height, 1);
    EXPECT_LT(position().y, 1.0f) << "the jump is dropped";
  }
}

TEST_F(PlayerControllerTest, JumpLatchNeedsTheKeyReleasedForTwoStepsAndJumpsAgainOnLanding) {
  // Held from the start: the latch is set once released steps have been counted.
  EXPECT_GT(playerInput->jumpTimer, 0);
  hold(engine::KeyCode::Space);
  frames(1, kDt);
  EXPECT_TRUE(playerInput->jump);
  frames(2, kDt);
  EXPECT_EQ(playerInput->jumpTimer, -1);
  EXPECT_GT(core->moveDirection.y, 7.0f);  // left the ground at 8 less a step of gravity
  // Still held: jumps again on each landing.
  ASSERT_TRUE(runUntil([&] { return core->grounded; }, 2));
  const float landed = position().y;
  frames(3, kDt);
  EXPECT_GT(position().y, landed);
  hold(engine::KeyCode::Space, false);
  ASSERT_TRUE(runUntil([&] { return core->grounded && !playerInput->jump; }, 2));
  // Released for only one step: no new jump.
  playerInput->jumpTimer = -1;
  frames(1, kDt);
  hold(engine::KeyCode::Space);
  frames(1, kDt);
  EXPECT_FALSE(playerInput->jump);
}

TEST_F(PlayerControllerTest, AirControlIsCappedByTheJumpPowerAndRequestsWaitForTheGround) {
  hold(engine::KeyCode::Space);
  ASSERT_TRUE(runUntil([&] { return !core->grounded; }, 0.2f));
  hold(engine::KeyCode::Space, false);
  EXPECT_FLOAT_EQ(core->jumpPower, 4) << core->moveDirection.y;  // a standing jump: raised to walkSpeed
  hold(engine::KeyCode::D);
  frames(15, kDt);
  ASSERT_FALSE(core->grounded);
  EXPECT_LE(glm::length(core->jumpedDir), 4.0001f);
  EXPECT_GT(core->moveDirection.x, 0.5f);
  // A request made in the air waits for the next grounded move.
  core->Jump(engine::vec3::up, 1);
  frames(1, kDt);
  EXPECT_NE(core->jump, engine::vec3::zero);
  hold(engine::KeyCode::D, false);
  ASSERT_TRUE(runUntil([&] { return core->jump == engine::vec3::zero; }, 2));
  EXPECT_TRUE(core->moveDirection.y > 0) << "applied on landing";
}

TEST_F(PlayerControllerTest, AForcedMoveIgnoresEveryMoveUntilItsTimeRunsOutPerFrame) {
  core->ForceMove({1, 0, 0}, 5, 0.2f, false);
  hold(engine::KeyCode::W);
  const engine::Vec3 start = position();
  // Frames of half a step: the time counts down per frame, so 0.2 s takes 20 frames, about 10 steps.
  for (int i = 0; i < 20; ++i) rt.frame(kDt / 2);
  EXPECT_LE(core->forceTime, 0.0f);
  EXPECT_NEAR(position().x - start.x, 1.0f, 0.15f);
  EXPECT_NEAR(position().z, start.z, 0.01f) << "the walk was ignored";
}

}  // namespace
