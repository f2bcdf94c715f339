#pragma once
// A scripted Level1 player: it turns the view towards the nearest living zombie's chest with the
// right stick and holds fire while on it (the shipped rig turns 2 degrees per frame at full stick).
#include <algorithm>
#include <cmath>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/input/scripted_input.h"
#include "engine/math/math.h"
#include "game/enemies/health/enemy_health.h"

namespace gwtest {

// The nearest zombie still alive, or null.
inline engine::SceneObject* nearestZombie(const engine::Vec3& from) {
  engine::SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (engine::SceneObject* z : engine::findAllWithTag("Enemy")) {
    EnemyHealth* health = z->getComponent<EnemyHealth>();
    if (!health || health->Health() <= 0) continue;
    const float d = glm::distance(z->transform().position(), from);
    if (d < bestDistance) best = z, bestDistance = d;
  }
  return best;
}

// One frame of input: aim at the nearest zombie, fire when on it; nothing without a zombie.
inline void aimAndFire(engine::ScriptedInput& input) {
  constexpr float kMouseSensitivity = 2;  // degrees per frame at full stick, the rig's setting
  engine::ControllerDevice& pad = input.device();
  engine::SceneObject* camera = engine::findWithTag("MainCamera");
  engine::SceneObject* zombie = camera ? nearestZombie(camera->transform().position()) : nullptr;
  if (!zombie) {
    pad.rightStick = {};
    pad.action1.value = 0;
    return;
  }
  const engine::Transform& eye = camera->transform();
  const engine::Vec3 to = zombie->transform().position() + engine::Vec3(0, 1.0f, 0) - eye.position();
  const float yawError = glm::degrees(std::atan2(glm::dot(to, eye.right()), glm::dot(to, eye.forward())));
  const float pitchError = glm::degrees(std::atan2(glm::dot(to, eye.up()), glm::dot(to, eye.forward())));
  pad.rightStick.x = std::clamp(yawError / kMouseSensitivity, -1.0f, 1.0f);
  pad.rightStick.y = std::clamp(pitchError / kMouseSensitivity, -1.0f, 1.0f);
  pad.action1.value = std::abs(yawError) < 3 && std::abs(pitchError) < 3 ? 1.0f : 0.0f;
}

}  // namespace gwtest
