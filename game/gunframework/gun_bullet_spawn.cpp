/*
 * Looks up the particle system on its own object once and plays it on request; without one,
 * ShootOutSmoke does nothing.
 */
#include "game/gunframework/gun_bullet_spawn.h"

#include "engine/core/builder.h"
#include "engine/fx/particle_system.h"

GW_DEFINE_TYPE(GunBulletSpawn) {
  t.field("smoke", &GunBulletSpawn::smoke);
  t.method("ShootOutSmoke", &GunBulletSpawn::ShootOutSmoke);
}

void GunBulletSpawn::firstFrame() { smoke = getComponent<engine::ParticleSystem>(); }

void GunBulletSpawn::ShootOutSmoke() {
  if (smoke) smoke->play();
}
