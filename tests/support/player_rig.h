#pragma once
// The player of the game's own stack as the health code sees it: an object tagged "Player" with its
// mover, its trigger sphere (what enemy volumes touch) and its health, placed in the running scene.
#include <memory>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"

namespace gwtest {

struct PlayerRig {
  engine::SceneObject* player = nullptr;
  PlayerMovement* movement = nullptr;
  engine::SphereCollider* sphere = nullptr;
  PlayerHealth* health = nullptr;
};

// `configure` sets the health's fields before the object goes live (its creation reads them).
template <class F>
PlayerRig makePlayer(F&& configure) {
  auto detached = engine::SceneObject::createDetached("Player");
  PlayerRig rig;
  rig.player = detached.get();
  rig.player->setTag("Player");
  rig.movement = &rig.player->addComponent<PlayerMovement>();
  rig.sphere = &rig.player->addComponent<engine::SphereCollider>();
  rig.sphere->isTrigger = true;
  rig.health = &rig.player->addComponent<PlayerHealth>();
  rig.health->sphereCollider = rig.sphere;
  configure(*rig.health);
  engine::Runtime::current().scene().adopt(std::move(detached));
  return rig;
}

}  // namespace gwtest
