#pragma once
// What the bot's eyes take in of the scene, as a player's would: a thing shows when it lies inside
// the camera's view and nothing solid stands between the eye and it. An enemy seen and then lost from
// sight is kept in mind for a short while, as a player does: where it was last seen, moved on the
// way it was going then.
#include <vector>

#include "engine/math/math.h"

namespace engine {
class Camera;
class Collider;
class SceneObject;
}  // namespace engine

namespace app {

// An enemy as the bot takes it in.
struct SeenEnemy {
  engine::Vec3 aimPoint{0, 0, 0};  // the part of its body in sight: its centre, else its head
  float distance = 0;              // from the eye
  bool visible = false;            // in sight now (else remembered where it was last seen)
  float height = 0;                // how tall its body stands
  int id = 0;                      // tells enemies apart from frame to frame; 0: not known
};

// The enemy a collider belongs to: the collider's object or one of its ancestors tagged "Enemy".
engine::SceneObject* enemyOf(engine::Collider* c);

// Nothing solid between `eye` and `point`: triggers, the bodies of enemies (one zombie does not hide
// another from a player) and the player's own do not block the line; walls, doors, crates do.
bool clearLine(const engine::Vec3& eye, const engine::Vec3& point);

// The camera shows the point: in front of it, inside its field of view, with a clear line to it.
bool sees(const engine::Camera& camera, const engine::Vec3& point);

class EnemyMemory {
 public:
  explicit EnemyMemory(float seconds = 3) : seconds_(seconds) {}

  // Takes in the enemies in sight at `now` (those with an id) and adds to `enemies` the ones seen
  // within the last few seconds that are out of sight now, not visible: where they were last seen,
  // moved on since at the speed and heading they had then (on the ground plane), their distance from
  // `eye`. Those among `fallen` (ids of enemies killed) are forgotten.
  void recall(std::vector<SeenEnemy>& enemies, const std::vector<int>& fallen, const engine::Vec3& eye, float now);
  void forget() { memories_.clear(); }

 private:
  struct Memory {
    SeenEnemy enemy;
    float seenAt;
    engine::Vec3 velocity{0, 0, 0};  // metres per second on the ground plane, from the last two looks
  };
  float seconds_;
  std::vector<Memory> memories_;
};

}  // namespace app
