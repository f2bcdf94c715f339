// The modular player's special modes: each one's entry after a successful detection, its motion and
// its exit: wall-run (wall jump, gravity ramp), vault, slide, ladder (front face only), ledge grab and
// climb.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "modular_rig.h"

namespace {

// The player starts with its centre at y = 5.05, falling beside a wall 6 m high. The gap between
// wall and capsule is just 0.02 m, 0.52 less the radius of 0.5, so the wall-run can begin without
// any sideways input.
class WallrunTest : public ModularRigTest {
 protected:
  void SetUp() override {
    ModularRigTest::SetUp();
    // A long wall on the player's right, its face 0.52 m from the centre.
    box("Wall", {1.02f, 3, 20}, {1, 6, 60}, kWallRun);
    spawnPlayer({0, 4, 0}, 0, true, 1);
  }
  bool onWall() const { return controller->status == Status::wallRunning; }
};

TEST_F(WallrunTest, AFallingPlayerBesideAWallRunsAlongItUntilTheGround) {
  ASSERT_TRUE(runUntil([&] { return onWall(); }, 1));
  EXPECT_EQ(wallrun->wallDir, 1);
  EXPECT_NEAR(wallrun->wallNormal.z, 1, 1e-4f) << "the run direction is forward along the wall";
  hold(engine::KeyCode::W);
  frames(20, kDt);  // the forward axis has come up to 1
  const float z = position().z;
  frames(10, kDt);
  EXPECT_TRUE(onWall());
  EXPECT_NEAR(position().z - z, 8 * 10 * kDt, 0.1f) << "runs at runSpeed";
  hold(engine::KeyCode::W, false);
  ASSERT_TRUE(runUntil([&] { return !onWall(); }, 4));
  EXPECT_TRUE(core->grounded);
  EXPECT_TRUE(followed(Status::wallRunning, Status::walking));
}

TEST_F(WallrunTest, GravityRampsUpOverTheMinimumAndForwardKeepsItAtAQuarter) {
  ASSERT_TRUE(runUntil([&] { return onWall(); }, 1));
  // Step by step: g = ((1 - f) + f x 0.25) x wallrunTime / 0.2; the vertical speed changes by 20 x 0.02 x g.
  struct Case {
    bool forward;
    float fall;  // per step once the ramp is over
  };
  // Past the ramp the time factor is 1. No input gives 20 x 0.02 x 1 = 0.4 a step; full forward
  // gives 20 x 0.02 x 0.25 = 0.1.
  for (const Case& c : {Case{false, 0.4f}, Case{true, 0.1f}}) {
    hold(engine::KeyCode::W, c.forward);
    frames(20, kDt);  // the forward axis settles
    // Setting the clock back restarts the ramp without a new entry to the wall. The step after it
    // must leave no vertical speed, even though the settling frames have built some up.
    wallrun->wallrunTime = 0;
    frames(1, kDt);
    EXPECT_NEAR(core->moveDirection.y, 0, 1e-4f) << "gravity is off at first";
    frames(12, kDt);
    ASSERT_TRUE(onWall());
    const float before = core->moveDirection.y;
    frames(1, kDt);
    EXPECT_NEAR(before - core->moveDirection.y, c.fall, 0.005f);
  }
}

TEST_F(WallrunTest, AWallJumpIsRefusedBefore02SecondsThenPushesAway) {
  ASSERT_TRUE(runUntil([&] { return onWall(); }, 1));
  frames(2, kDt);  // the jump latch needs two steps with the key up
  ASSERT_LT(wallrun->wallrunTime, 0.1f);
  // Space stays down from here on. The first two frames end well before 0.2 s on the wall, so the
  // jump is refused; the same held key must then set it off once the time has passed.
  hold(engine::KeyCode::Space);
  frames(2, kDt);
  EXPECT_TRUE(onWall()) << "too early";
  ASSERT_TRUE(runUntil([&] { return !onWall(); }, 0.3f));
  EXPECT_TRUE(followed(Status::wallRunning, Status::walking));
  EXPECT_GT(core->moveDirection.y, 3.0f) << "jumped up";
  EXPECT_LT(core->moveDirection.x, -3.0f) << "away from the wall on the right";
}

class VaultTest : public ModularRigTest {};

TEST_F(VaultTest, JumpingAtA1MetreBoxVaultsOverIt) {
  box("VaultBox", {0, 0.5f, 2.5f}, {3, 1, 1}, kVault);
  spawnPlayer();
  hold(engine::KeyCode::W);
  hold(engine::KeyCode::Space);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::vaulting; }, 2));
  EXPECT_FLOAT_EQ(cc->height, 0.5f) << "the capsule shrinks to its radius";
  EXPECT_NEAR(vault->vaultOver.y, 1.0f, 0.05f);
  hold(engine::KeyCode::Space, false);
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::vaulting; }, 2));
  EXPECT_EQ(controller->status, Status::walking);
  EXPECT_FLOAT_EQ(cc->height, 2);
  EXPECT_GT(position().z, 2.5f) << "over the top";
  hold(engine::KeyCode::W, false);
  frames(40, kDt);
  // The box's far face is at z = 3. A capsule standing on the floor has its centre near 1.02, on
  // the box it would be near 2.02, so the limit of 1.2 tells the two apart.
  EXPECT_GT(position().z, 3.0f) << "landed behind the box";
  EXPECT_LT(position().y, 1.2f);
}

struct Blocker {
  const char* name;
  engine::Vec3 centre, size;
};

class VaultRefusedTest : public ModularRigTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(VaultRefusedTest, NoVaultWithoutHeadroomOrWithTheWayBlocked) {
  box("VaultBox", {0, 0.5f, 2.5f}, {3, 1, 1}, kVault);
  box(GetParam().name, GetParam().centre, GetParam().size);
  spawnPlayer();
  hold(engine::KeyCode::W);
  hold(engine::KeyCode::Space);
  EXPECT_FALSE(runUntil([&] { return controller->status == Status::vaulting; }, 1.5f));
}

INSTANTIATE_TEST_SUITE_P(Blocked, VaultRefusedTest,
                         ::testing::Values(Blocker{"Roof", {0, 2.3f, 2.5f}, {3, 0.2f, 1}},
                                           Blocker{"Blocker", {0, 1.6f, 2.1f}, {3, 0.6f, 0.2f}}),
                         [](const auto& info) { return std::string(info.param.name); });

class SlideTest : public ModularRigTest {};

TEST_F(SlideTest, CrouchWhileSprintingSlidesAtTheSlideSpeedAndStops) {
  spawnPlayer();
  hold(engine::KeyCode::LeftShift);
  hold(engine::KeyCode::W);
  frames(20, kDt);
  ASSERT_EQ(controller->status, Status::sprinting);
  input->tap(engine::KeyCode::C);
  frames(2, kDt);
  ASSERT_EQ(controller->status, Status::sliding);
  // Sprint and forward are let go once the slide has begun, so that its end shows as walking and
  // not as a return to sprinting.
  hold(engine::KeyCode::W, false);
  hold(engine::KeyCode::LeftShift, false);
  EXPECT_TRUE(slide->controlledSlide);
  EXPECT_FLOAT_EQ(cc->height, 1);
  const float speed = glm::length(engine::Vec2{core->moveDirection.x, core->moveDirection.z});
  EXPECT_NEAR(speed, 7, 0.01f) << "the slow end of 7..12 on the flat";
  // On the flat it slows over the blend time and ends in a stand (C not held).
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::sliding; }, 2));
  EXPECT_EQ(controller->status, Status::walking);
  EXPECT_FLOAT_EQ(cc->height, 2);
  EXPECT_LE(slide->slideTime, 0.0f);
}

TEST_F(SlideTest, ASlopeSteeperThanTheLimitForcesASlideDownhillThatSpeedsUp) {
  auto& slope = box("Slope", {0, 4, 6}, {6, 0.5f, 14});
  slope.transform().setEulerAngles({50, 0, 0});  // falls away towards +z
  // At z = 4 the slope's surface is at y = 4 + 2 tan 50 + 0.25 / cos 50 = 6.77. The centre of the
  // capsule's lower sphere starts at 7.55, which is 0.78 x cos 50 = 0.5 m from the surface, so the
  // player starts just touching it.
  spawnPlayer({0, 7, 4}, 0, true, 1);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::sliding; }, 1));
  EXPECT_FALSE(slide->controlledSlide);
  // The tolerance is just over one step of 0.02 s, as the timer may already have counted one down.
  EXPECT_NEAR(slide->slideTime, slide->slideBlendTime, 0.021f) << "the full blend";
  EXPECT_EQ(controller->status, Status::sliding);
  EXPECT_LT(slide->slideDir.y, -0.5f);
  frames(25, kDt);
  EXPECT_GT(slide->slideDownward, 0.2f);
  const float speed = glm::length(core->moveDirection);
  EXPECT_GT(speed, 7.5f);
  // The upper bound is the fast end of 12 plus gravity of 20 over 25 frames, 0.5 s, without any
  // loss.
  EXPECT_LE(speed, 12 + 20 * 0.5f + 0.1f);
}

class LadderTest : public ModularRigTest {};

TEST_F(LadderTest, TheFrontFaceIsClimbedAndTheTopLeftOntoThePlatform) {
  // A ladder turned to face the player (its forward axis is the climbable face's normal), against a
  // platform 4 m high.
  box("Ladder", {0, 2, 1.25f}, {1.5f, 4, 0.5f}, kLadder, 180);
  box("Platform", {0, 2, 3.5f}, {4, 4, 4});
  spawnPlayer();
  hold(engine::KeyCode::W);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::climbingLadder; }, 1));
  // The ladder's forward axis points at the player, along -z, while ladderNormal points the other
  // way, into the ladder.
  EXPECT_NEAR(ladder->ladderNormal.z, 1, 1e-4f);
  const float y = position().y;
  frames(10, kDt);
  EXPECT_GT(position().y - y, 0.6f) << "climbs at walkSpeed";
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::climbingLadder; }, 3));
  EXPECT_TRUE(followed(Status::climbingLadder, Status::walking));
  EXPECT_GT(core->forceTime, 0.0f) << "a short push over the top";
  hold(engine::KeyCode::W, false);
  frames(40, kDt);
  EXPECT_GT(position().z, 1.2f) << "beyond the ladder's face";
  // Platform top 4, plus half the capsule 1, plus the skin 0.02.
  EXPECT_NEAR(position().y, 4 + 1.02f, 0.1f) << "stands on the platform";
}

TEST_F(LadderTest, ASideFaceIsNotClimbable) {
  // Square, so that its side face is as wide as a front face: only the face's direction refuses it.
  box("SideLadder", {0, 2, 1.75f}, {1.5f, 4, 1.5f}, kLadder, 90);
  // The turn of 90 degrees points the ladder's forward axis along x, so the player, coming along
  // z, meets a side face at z = 1, the same distance as in the climbing test.
  spawnPlayer();
  hold(engine::KeyCode::W);
  EXPECT_FALSE(runUntil([&] { return controller->status == Status::climbingLadder; }, 1));
}

TEST_F(LadderTest, BackingDownToTheGroundLeavesTheLadder) {
  box("Ladder", {0, 2, 1.25f}, {1.5f, 4, 0.5f}, kLadder, 180);
  spawnPlayer();
  hold(engine::KeyCode::W);
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::climbingLadder; }, 1));
  hold(engine::KeyCode::W, false);
  hold(engine::KeyCode::S);
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::climbingLadder; }, 2));
  EXPECT_TRUE(followed(Status::climbingLadder, Status::walking));
  frames(20, kDt);
  EXPECT_NE(controller->status, Status::climbingLadder) << "backing off does not get straight back on";
  EXPECT_LT(position().y, 1.2f);
}

class LedgeTest : public ModularRigTest {
 protected:
  void SetUp() override {
    ModularRigTest::SetUp();
    // A wall 3 m high right ahead; its top edge is the ledge.
    box("Ledge", {0, 1.5f, 1.5f}, {4, 3, 1}, kLedge);
  }
};

TEST_F(LedgeTest, AFallingPlayerGrabsTheLedgeAndClimbsItWhenPushingForward) {
  // The capsule's front starts at z = 0.45 + 0.5 = 0.95, 0.05 m short of the wall, with its centre
  // at 3.65, above the edge at 3. The grab may already happen during the ten settling frames;
  // runUntil then returns at once.
  spawnPlayer({0, 2.6f, 0.45f});
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::grabbedLedge; }, 1));
  frames(1, kDt);
  const engine::Vec3 hang = position();
  frames(20, kDt);
  EXPECT_NEAR(glm::distance(position(), hang), 0, 0.01f) << "hangs still";
  EXPECT_EQ(controller->status, Status::grabbedLedge);
  hold(engine::KeyCode::W);
  frames(2, kDt);
  EXPECT_EQ(controller->status, Status::climbingLedge);
  ASSERT_TRUE(runUntil([&] { return controller->status != Status::climbingLedge; }, 2));
  EXPECT_TRUE(followed(Status::grabbedLedge, Status::climbingLedge));
  EXPECT_TRUE(followed(Status::climbingLedge, Status::idle));
  // The ledge is 1 m deep and 30 frames at 4 m/s would cover 2.4 m, so holding W could walk the
  // player off the far side before the height is checked.
  hold(engine::KeyCode::W, false);
  frames(30, kDt);
  EXPECT_NEAR(position().y, 3 + 1.02f, 0.1f) << "stands on top";
  EXPECT_GT(position().z, 1.0f);
}

struct LetGo {
  engine::KeyCode key;
  bool pushesOff;
};

class LedgeLetGoTest : public LedgeTest, public ::testing::WithParamInterface<LetGo> {};

TEST_P(LedgeLetGoTest, BackLetsGoAndAJumpWithoutForwardPushesOff) {
  spawnPlayer({0, 2.6f, 0.45f});
  ASSERT_TRUE(runUntil([&] { return controller->status == Status::grabbedLedge; }, 1));
  frames(3, kDt);  // the jump latch needs two steps with the key up
  const float hangZ = position().z;
  hold(GetParam().key);
  frames(2, kDt);
  // The key goes up before the landing: a held Space would jump again on touching the ground. The
  // event list is searched because the status may have moved on by now.
  hold(GetParam().key, false);
  EXPECT_TRUE(followed(Status::grabbedLedge, Status::walking));
  EXPECT_TRUE(runUntil([&] { return core->grounded && position().y < 1.1f; }, 2)) << "back on the ground";
  if (GetParam().pushesOff) {
    EXPECT_LT(position().z, hangZ - 0.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, LedgeLetGoTest,
                         ::testing::Values(LetGo{engine::KeyCode::S, false}, LetGo{engine::KeyCode::Space, true}));

}  // namespace
