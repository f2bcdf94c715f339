#pragma once
// The muzzle marker of a modular gun: where tracers start and physical bullets leave, and the smoke
// puff of every shot.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class ParticleSystem;
}

class GunBulletSpawn : public engine::Component {
 public:
  GW_REFLECT(GunBulletSpawn);

  engine::Ref<engine::ParticleSystem> smoke;

  void firstFrame() override;
  void ShootOutSmoke();
};
