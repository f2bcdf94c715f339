#pragma once
// The modular player's input reader: the axes "Horizontal", "Vertical" and "Elevate", the keys and
// mouse buttons it acts on (on a phone the on-screen controls raise the same keys and axes), and a
// debounced jump latch worked out once per physics step.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"

class PlayerInput : public engine::Component {
 public:
  GW_REFLECT(PlayerInput);

  engine::Vec2 previous{0, 0};
  engine::Vec2 _down{0, 0};
  // Physics steps with Space released since the last jump; -1 right after a jump.
  int jumpTimer = 0;
  bool jump = false;

  engine::Vec2 input() const;
  engine::Vec2 down() const { return _down; }
  engine::Vec2 raw() const;
  float elevate() const;
  bool run() const;
  bool crouch() const;
  bool crouching() const;
  engine::KeyCode interactKey() const { return engine::KeyCode::E; }
  bool interact() const;
  bool reload() const;
  bool aim() const;
  bool aiming() const;
  bool shooting() const;
  float mouseScroll() const;

  bool Jump() const { return jump; }
  void ResetJump() { jumpTimer = -1; }

  void firstFrame() override;
  void frame() override;
  void physicsStep() override;
};

// The capsule's dimensions, derived once from the controller's radius and height.
struct PlayerInfo {
  float rayDistance = 0;
  float radius = 0;
  float height = 0;
  float halfradius = 0;
  float halfheight = 0;

  PlayerInfo() = default;
  PlayerInfo(float r, float h)
      : rayDistance(h * 0.5f + r + 0.175f), radius(r), height(h), halfradius(r * 0.5f), halfheight(h * 0.5f) {}
};
