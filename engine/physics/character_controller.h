#pragma once
// The capsule character controller: an upright capsule moved by collide-and-slide sweeps, climbing
// steps up to `stepOffset` and slopes up to `slopeLimit`. It takes part in triggers and blocks rigid
// bodies, but the simulation never moves it. Moves on a disabled controller do nothing.
#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool has(CollisionFlags set, CollisionFlags flag) { return (set & flag) != CollisionFlags::None; }

class CharacterController;

// One collision of a move, delivered to the controller's object after the move.
struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  Vec3 moveDirection{0, 0, 0};
  float moveLength = 0;
};

class CharacterController : public Collider {
 public:
  GW_REFLECT(CharacterController);

  // The capsule stands on the object's position plus `center`; its height changes about that centre.
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.08f;   // the gap the capsule keeps from what it touches

  // Moves by `motion`, sliding along what it hits. Below is set when the bottom of the capsule
  // touched something (that is what grounded means), Above for the top, Sides for the rest.
  CollisionFlags move(const Vec3& motion);
  // Moves by `velocity` x the frame time, ignoring its vertical part and falling under gravity.
  // Several calls in one frame add up. Returns whether the controller is grounded.
  bool simpleMove(const Vec3& velocity);

  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // The actual velocity of the last move.
  Vec3 velocity() const { return velocity_; }

  ShapeDesc shape() const override;

 private:
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
  bool grounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
