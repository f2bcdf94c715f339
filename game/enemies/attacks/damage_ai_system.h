#pragma once
// Hurts enemy-AI agents from the player's side: while the primary pointer button is held, casts a short
// ray (from the camera's centre in first person, from the body in third person) and deals a random
// amount of damage through the enemy-AI package, at most once per AttackTime.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/fx/camera.h"
#include "engine/math/math.h"
#include "engine/physics/queries.h"

namespace engine {
class SceneObject;
}

enum class PlayerType { FirstPerson = 0, _3rdPerson = 1 };

class DamageAISystem : public engine::Component {
 public:
  GW_REFLECT(DamageAISystem);

  float AttackDistance = 4;
  float AttackTime = 1;
  int DamageAmountMin = 5;
  int DamageAmountMax = 10;
  PlayerType m_PlayerType = PlayerType::FirstPerson;
  engine::Ref<engine::SceneObject> PlayerObject;
  engine::Ref<engine::Camera> PlayerCamera;
  // The last first-person ray and ray-cast result (run-time state, not scene data).
  engine::Ray ray;
  engine::RaycastHit hit;
  float m_Timer = 0;
  // Only for drawing the ray while debugging.
  engine::Color LineColor{0, 1, 0, 1};

  void frame() override;

 private:
  // Damages the agent on `target` and shows the amount `textLift` units above or below it.
  void DamageAgent(engine::SceneObject& target, float textLift);
};
