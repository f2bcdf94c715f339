#pragma once
// The modular player's body: drives the capsule character controller in physics steps (ground walking
// pressed to slopes, jumps with limited air control, generic moves for the movement modes, timed forced
// moves) and, between steps, glides it with collisions towards the interpolated position.
#include "engine/core/event_list.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/player/modular/interpolation.h"

namespace engine {
class CharacterController;
}

class PlayerMovementCore : public InterpolatedTransform {
 public:
  GW_REFLECT(PlayerMovementCore);

  float walkSpeed = 4;
  float runSpeed = 8;
  float crouchSpeed = 2;
  float jumpSpeed = 8;
  float gravity = 20;
  float antiBumpFactor = 0.75f;
  engine::Vec3 moveDirection{0, 0, 0};
  engine::Vec3 contactPoint{0, 0, 0};
  engine::Ref<engine::CharacterController> controller;
  bool playerControl = false;
  bool grounded = false;
  engine::Vec3 jump{0, 0, 0};
  engine::Vec3 jumpedDir{0, 0, 0};
  bool forceGravity = false;
  float forceTime = 0;
  float jumpPower = 0;
  engine::EventList<> onReset;

  // The controller's actual velocity in the last physics-step move. The controller's own velocity is
  // that of its last move, which between steps is the interpolation glide (it can even point back).
  engine::Vec3 Velocity() const { return stepVelocity_; }

  // The default walking move, once per physics step.
  void Move(engine::Vec2 input, bool sprint, bool crouching);
  // Generic moves for the modes: with appliedGravity > 0 gravity pulls (scaled by it) and, when setY
  // is not 0, the vertical speed starts from speed x setY; otherwise the vertical speed is direction.y x speed.
  void Move(engine::Vec3 direction, float speed, float appliedGravity, float setY = 0);
  void Jump(engine::Vec3 dir, float mult) { jump = dir * mult; }
  void ForceMove(engine::Vec3 direction, float speed, float time, bool applyGravity);
  void UpdateJump();
  void ResetPositionTo(engine::Vec3 resetTo) override;
  void AddToReset(std::function<void()> call) { onReset.add(std::move(call)); }

  void created() override;
  void activated() override;
  void physicsStep() override;
  void frame() override;
  void controllerHit(const engine::ControllerHit& hit) override;

 private:
  // Moves the controller by moveDirection over one step and notes whether it landed on something.
  void StepController();
  engine::Routine ResetRoutine(engine::Vec3 resetTo);

  engine::Vec3 stepVelocity_{0, 0, 0};
};
