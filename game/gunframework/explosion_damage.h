#pragma once
// An explosive impact: instead of one probe it sends rays over a sphere of `radius` around its forward
// axis, in `ringCount` staggered rings of `perRing` directions (each sent both ways). A ray pushes the
// rigid body it reaches and hurts the damage zone behind that first hit only: cover shields what lies
// behind it. Each ray deals damage / hitsForFullDmg. Simulate() returns 1 if some ray killed, 0 if one
// damaged without killing, -1 if none damaged anything.
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/gunframework/damage_object.h"

class ExplosionDamage : public DamageObject {
 public:
  GW_REFLECT(ExplosionDamage);

  float radius = 3;
  int ringCount = 4;
  int perRing = 16;
  int hitsForFullDmg = 3;

  int Simulate() override;

 private:
  int ExplosionRay(const engine::Vec3& direction, float perRayDamage);
};
