// The player's body: walking and running, jumping, crouching and footsteps on a capsule controller.
#include "game/player/player_movement.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "support/engine_test.h"

namespace {

// Steps a PlayerMovement through frames of fixed length and compares its position, vertical speed,
// flags, sounds and camera height with worked values. Input comes from a scripted pad and mouse
// whose values stay until a test changes them, so a button has to be released explicitly. SetUp
// builds the floor and player and lets the body settle, and each test then sets input or fields,
// runs frames and reads the result. At 0.02 s a frame, 50 frames make one second, so the distance
// covered in them equals the speed.
constexpr float kDt = 0.02f;

// The three speeds differ, so a measured distance tells which of them, or which sum, moved the
// player: 4 is walking, 2 crouching and 4 + 3 = 7 walking with the run added.
class PlayerMovementTest : public gwtest::EngineTest {
 protected:
  void SetUp() override {
    input = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    floor = &engine::SceneObject::create("Floor");
    floor->setTag("Concrete");
    // The box is 1 high, so centring it at -0.5 puts its top at y = 0. The player starts at 1.05,
    // half the capsule height of 2 plus a gap of 0.05 that the settling frames close.
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<engine::BoxCollider>().size = {200, 1, 200};

    // Built detached so that the controller, source, camera and the mover's fields are all in
    // place before adopt() puts the player in the scene.
    auto root = engine::SceneObject::createDetached("Player");
    root->setTag("Player");
    root->transform().setPosition({0, 1.05f, 0});
    controller = &root->addComponent<engine::CharacterController>();
    controller->height = 2;
    controller->radius = 0.5f;
    source = &root->addComponent<engine::AudioSource>();
    // Keeps the source silent by itself, so that isPlaying() in the audio tests reports what the
    // mover did.
    source->playOnStart = false;
    auto& camObject = root->adoptChild(engine::SceneObject::createDetached("MainCamera"));
    camObject.setTag("MainCamera");
    camera = &camObject.addComponent<engine::Camera>();
    mover = &root->addComponent<PlayerMovement>();
    mover->walkSpeed = 4;
    mover->runSpeed = 3;
    mover->crouchSpeed = 2;
    mover->cam = camera;
    mover->concreteSurface = {&concrete[0], &concrete[1], &concrete[2]};
    mover->metalSurface = {&metal[0], &metal[1]};
    mover->jumpSound = &jump;
    mover->crouchSound = &crouch;
    player = &rt.scene().adopt(std::move(root));
    frames(25, kDt);  // settle on the floor
  }

  engine::Vec3 position() const { return player->transform().position(); }
  engine::ControllerDevice& pad() { return input->device(); }

  engine::ScriptedInput* input = nullptr;
  engine::SceneObject* floor = nullptr;
  engine::SceneObject* player = nullptr;
  engine::CharacterController* controller = nullptr;
  engine::AudioSource* source = nullptr;
  engine::Camera* camera = nullptr;
  PlayerMovement* mover = nullptr;
  // The surface clips are arrays because the footstep test recognises a clip by its address, from
  // the first element up to first + count.
  engine::AudioClip concrete[3], metal[2], jump, crouch;
};

TEST_F(PlayerMovementTest, FindsItsPartnersOnTheFirstFrame) {
  EXPECT_EQ(mover->playerControl.get(), controller);
  EXPECT_EQ(mover->mainSound.get(), source);
  EXPECT_EQ(mover->cameraStartPos, engine::vec3::zero);
  EXPECT_EQ(mover->cameraEndPos, (engine::Vec3{0, -2, 0}));
  EXPECT_TRUE(controller->isGrounded());
}

// Running adds 3 forward even with the stick at rest or pulled back: -4 + 3 = -1. With the stick
// to the right, the sideways speed also rises to 4 + 3 = 7 while the 3 forward remains.
TEST_F(PlayerMovementTest, RunningCarriesThePlayerForwardWhateverTheStick) {
  struct Case {
    float x, y;
    bool run;
    engine::Vec3 velocity;  // walk 4, run 3
  };
  const Case cases[] = {
      {0, 0, true, {0, 0, 3}}, {0, 1, true, {0, 0, 7}},  {0, -1, true, {0, 0, -1}},
      {1, 0, true, {7, 0, 3}}, {0, 1, false, {0, 0, 4}}, {-1, 0, false, {-4, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " run " << c.run);
    // Both axes and the trigger are set in every case, since the pad still holds the values of the
    // case before.
    pad().direction.x = c.x;
    pad().direction.y = c.y;
    pad().rightTrigger.value = c.run ? 1 : 0;
    frames(5, kDt);  // the press takes effect
    const engine::Vec3 from = position();
    frames(50, kDt);  // 1 s
    const engine::Vec3 moved = position() - from;
    EXPECT_NEAR(moved.x, c.velocity.x, 0.1f);
    EXPECT_NEAR(moved.z, c.velocity.z, 0.1f);
    EXPECT_NEAR(moved.y, 0, 0.02f);
  }
}

// moveDirForward is static, so it is reached through the class and not the instance. Crouching has
// to slow this body to 2 while the shared value stays at stick 1 x walk speed 4.
TEST_F(PlayerMovementTest, CrouchingMovesAtCrouchSpeedAndLeavesTheSharedWalkVelocity) {
  pad().direction.y = 1;
  frames(2, kDt);
  EXPECT_NEAR(PlayerMovement::moveDirForward.get().z, 4, 1e-5f);
  mover->isCrouching = true;
  frames(5, kDt);
  const engine::Vec3 from = position();
  frames(50, kDt);  // 1 s
  EXPECT_NEAR((position() - from).z, 2, 0.1f);
  EXPECT_NEAR(PlayerMovement::moveDirForward.get().z, 4, 1e-5f);
}

TEST_F(PlayerMovementTest, AJumpTakesOffAtTwiceJumpSpeedAndFallsUnderItsGravity) {
  struct Case {
    float jumpSpeed, gravity;
  };
  for (const Case& c : {Case{10, 20}, Case{3, 20}, Case{5, 9.81f}}) {
    SCOPED_TRACE(c.jumpSpeed);
    mover->jumpSpeed = c.jumpSpeed;
    mover->gravity = c.gravity;
    // The longest jump that has to land here leaves at 20 under gravity 20: 1 s up and 1 s down,
    // well within the 3 s.
    runFor(3, kDt);  // back on the floor
    ASSERT_TRUE(controller->isGrounded());
    const float floorY = position().y;
    pad().action4.value = 1;
    frames(1, kDt);
    pad().action4.value = 0;
    EXPECT_TRUE(mover->Jumping);
    // Gravity already acts in the take-off frame. For jump speed 10 and gravity 20 that gives 20 -
    // 0.4 = 19.6, and the loop below goes on to 19.2, 18.8 and 18.4.
    EXPECT_NEAR(mover->moveDirection.y, 2 * c.jumpSpeed - c.gravity * kDt, 1e-4f);
    EXPECT_GT(position().y, floorY);
    for (int i = 1; i <= 3; ++i) {
      frames(1, kDt);
      // Jumping follows the button and not the flight: it is false one frame after release
      // although the body is still rising.
      EXPECT_FALSE(mover->Jumping);
      EXPECT_NEAR(mover->moveDirection.y, 2 * c.jumpSpeed - (i + 1) * c.gravity * kDt, 1e-4f);
    }
  }
}

TEST_F(PlayerMovementTest, HoldingJumpTakesOffAgainOnEveryLanding) {
  mover->jumpSpeed = 3;
  pad().action4.value = 1;
  int takeOffs = 0;
  float previous = mover->moveDirection.y;
  for (int i = 0; i < 150; ++i) {  // 3 s
    frames(1, kDt);
    // Gravity lowers the vertical speed from frame to frame in the air, so a rise marks a
    // take-off. The first one counts too, because previous was read before any frame ran with the
    // button down.
    if (mover->moveDirection.y > previous) ++takeOffs;
    previous = mover->moveDirection.y;
    EXPECT_TRUE(mover->Jumping);
  }
  EXPECT_GE(takeOffs, 3);
}

TEST_F(PlayerMovementTest, NoJumpStartsWhileCrouchingOrZoomed) {
  struct Case {
    const char* name;
    bool crouch, zoom;
  };
  for (const Case& c : {Case{"crouching", true, false}, Case{"zoomed", false, true}}) {
    SCOPED_TRACE(c.name);
    mover->isCrouching = c.crouch;
    input->setMouseButton(1, c.zoom);
    frames(1, kDt);
    EXPECT_EQ(mover->isZooming, c.zoom);
    // Taken after the frame that applies the crouch or zoom, so the comparison covers just the ten
    // frames with jump held.
    const float y = position().y;
    pad().action4.value = 1;
    frames(10, kDt);
    EXPECT_FALSE(mover->Jumping);
    EXPECT_LE(position().y, y + 1e-3f);
    // Everything is let go before the next frame; a jump button still held would take off as soon
    // as the crouch or zoom ended.
    pad().action4.value = 0;
    mover->isCrouching = false;
    input->setMouseButton(1, false);
    frames(1, kDt);
    EXPECT_FALSE(mover->isZooming);
  }
}

// Crouching blocks a new jump but does not clear the flag of one already begun. Releasing the
// button clears it, even while still crouched.
TEST_F(PlayerMovementTest, AJumpHeldIntoACrouchKeepsItsFlag) {
  pad().action4.value = 1;
  frames(1, kDt);
  ASSERT_TRUE(mover->Jumping);
  mover->isCrouching = true;
  frames(3, kDt);
  EXPECT_TRUE(mover->Jumping);
  pad().action4.value = 0;
  frames(1, kDt);
  EXPECT_FALSE(mover->Jumping);
}

TEST_F(PlayerMovementTest, FootstepsFollowTheGroundTagAndNeverPlayInTheAir) {
  struct Case {
    const char* tag;
    bool grounded;
    engine::AudioClip* first;
    size_t count;  // 0: nothing plays
  };
  const Case cases[] = {
      {"Concrete", true, &concrete[0], 3},
      {"Metal", true, &metal[0], 2},
      {"Untagged", true, nullptr, 0},
      {"Concrete", false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << (c.grounded ? " grounded" : " in the air"));
    floor->setTag(c.tag);
    if (!c.grounded) {
      pad().action4.value = 1;
      frames(3, kDt);
      pad().action4.value = 0;
      ASSERT_FALSE(controller->isGrounded());
    }
    // Removes the sound and clip left by earlier steps, so that whatever is found afterwards was
    // set by Footsteps().
    source->stop();
    source->clip = nullptr;
    // No frame runs between setTag() and this call in the grounded cases, so the tag has to be
    // read during the call itself.
    mover->Footsteps();
    if (c.count == 0) {
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->clip, nullptr);
    } else {
      EXPECT_TRUE(source->isPlaying());
      // One of the surface's clips.
      EXPECT_TRUE(source->clip >= c.first && source->clip < c.first + c.count);
    }
    runFor(1.5f, kDt);
  }
}

TEST_F(PlayerMovementTest, JumpAndCrouchAudioPlayTheirClips) {
  mover->JumpAudio();
  EXPECT_EQ(source->clip, &jump);
  EXPECT_TRUE(source->isPlaying());
  mover->CrouchAudio();
  EXPECT_EQ(source->clip, &crouch);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(PlayerMovementTest, TheCameraGoesDownAndUpInTwoPhases) {
  // With 0.05 s frames the 0.2 s transition takes a quarter per frame; each phase samples its timer
  // before adding the frame.
  constexpr float dt = 0.05f;
  const engine::Transform& cam = camera->transform();
  mover->isCrouching = true;
  // The timer is sampled at 0, 0.05, 0.1 and 0.15 s of 0.2 s, which is 0, 1/4, 1/2 and 3/4 of the
  // way to -2. The stand-up timer must stay at 0 meanwhile, or standing up would begin part of the
  // way through.
  for (float expected : {0.0f, -0.5f, -1.0f, -1.5f}) {
    frames(1, dt);
    EXPECT_NEAR(cam.localPosition().y, expected, 1e-4f);
    EXPECT_EQ(mover->currentLerpTime2, 0);
  }
  // Standing up halfway down starts the stand-up phase from the crouched end.
  mover->isCrouching = false;
  for (float expected : {-2.0f, -1.5f, -1.0f, -0.5f, 0.0f}) {
    frames(1, dt);
    EXPECT_NEAR(cam.localPosition().y, expected, 1e-4f);
    EXPECT_EQ(mover->currentLerpTime1, 0);
  }
  // At the standing height nothing moves any more.
  frames(1, dt);
  // Read one frame after the camera arrives; a timer that went on counting at rest would differ
  // three frames later.
  const float timer = mover->currentLerpTime2;
  frames(3, dt);
  EXPECT_EQ(cam.localPosition().y, 0);
  EXPECT_EQ(mover->currentLerpTime2, timer);
}

}  // namespace
