/*
 * Spreads an explosion over 2 × ringCount × perRing rays cast from just in front of the impact,
 * each carrying an equal share of damage. It replaces the base Simulate() entirely, so no anchor
 * is made. The overall result is the highest of the rays' results: one kill outranks hits, and one
 * hit outranks misses.
 */
#include "game/gunframework/explosion_damage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "game/gunframework/damage_zone.h"

GW_DEFINE_TYPE(ExplosionDamage) {
  t.base<DamageObject>();
  t.field("radius", &ExplosionDamage::radius, {0, 1000});
  t.field("ringCount", &ExplosionDamage::ringCount, {0, 64});
  t.field("perRing", &ExplosionDamage::perRing, {1, 360});
  t.field("hitsForFullDmg", &ExplosionDamage::hitsForFullDmg, {1, 100000});
}

int ExplosionDamage::Simulate() {
  if (ringCount <= 0 || perRing <= 0) return -1;
  const float R = radius;
  const float step = R / static_cast<float>(ringCount);
  // Damage 100 with hitsForFullDmg 50 gives 2 per ray, so a body loses the full 100 once 50 rays
  // reach it.
  const float perRayDamage = damage / static_cast<float>(std::max(hitsForFullDmg, 1));
  const engine::Vec3 forward = transform().forward();
  const float stepAngle = 360.0f / static_cast<float>(perRing);
  int result = -1;
  for (int i = 1; i <= ringCount; ++i) {
    // Rings sit at the middle of equal slices along forward, and h puts each on the sphere of the
    // given radius. Radius 4 with 2 rings gives c = 1 and 3, h ≈ 3.87 and 2.65.
    const float c = step * static_cast<float>(i) - step / 2;
    const float h = std::sqrt(std::max(R * R - c * c, 0.0f));
    engine::Vec3 v = transform().rotation() * engine::Vec3{0, h, c};
    // Turns each ring by a different amount so the rays do not line up: with perRing 4 and 2
    // rings, by 45 and 90 degrees.
    v = engine::angleAxis(-(stepAngle / static_cast<float>(ringCount) * static_cast<float>(i)), forward) * v;
    for (int k = 0; k < perRing; ++k) {
      v = engine::angleAxis(-stepAngle, forward) * v;
      result = std::max(result, ExplosionRay(v, perRayDamage));
      // The mirrored ray covers the half behind the impact.
      result = std::max(result, ExplosionRay(-v, perRayDamage));
    }
  }
  return result;
}

int ExplosionDamage::ExplosionRay(const engine::Vec3& d, float perRayDamage) {
  const engine::Vec3 o = transform().position() + transform().forward() * 0.125f;
  engine::RaycastHit first;
  if (!engine::physics::raycast(o, d, &first, radius - 0.125f)) return -1;
  if (first.rigidBody) first.rigidBody->addForceAtPosition(d * perRayDamage, first.point);
  engine::RaycastHit hit;
  // Reaches only 0.05 past the first thing struck, so a wall shields the zones further behind it.
  const float reach = glm::length(first.point - o) + 0.05f;
  if (!engine::physics::raycast(o, d, &hit, reach, damageLayer)) return -1;
  DamageZone* zone = DamageZone::of(hit);
  if (!zone) return -1;
  return zone->Damage(perRayDamage, 1) ? 1 : 0;
}
