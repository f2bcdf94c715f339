/*
 * Attaches an impact effect to the surface behind it, then looks for a damage zone with a second,
 * thicker cast limited to damageLayer. Simulate() creates the anchor and Pool() undoes it, so the
 * two belong in pairs for each use of the effect.
 */
#include "game/gunframework/damage_object.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "game/gunframework/damage_zone.h"

GW_DEFINE_TYPE(DamageObject) {
  t.base<PooledObject>();
  t.field("damageLayer", &DamageObject::damageLayer);
  t.field("damage", &DamageObject::damage);
  t.field("parentAdjuster", &DamageObject::parentAdjuster);
  t.field("size", &DamageObject::size);
  t.method("Simulate", &DamageObject::Simulate);
}

void DamageObject::firstFrame() {
  // A sphere collider's radius wins over a capsule's; with neither, size keeps its set value.
  if (auto* sphere = getComponent<engine::SphereCollider>()) {
    size = sphere->radius;
  } else if (auto* capsule = getComponent<engine::CapsuleCollider>()) {
    size = capsule->radius;
  }
}

int DamageObject::Simulate() {
  const engine::Vec3 forward = transform().forward();
  // Starts 0.125 in front of the surface and casts 0.175 back, so the ray reaches 0.05 behind the
  // effect's position.
  const engine::Vec3 p = transform().position() + forward * 0.125f;
  engine::RaycastHit surface;
  if (!engine::physics::raycast(p, -forward, &surface, 0.175f)) return -1;

  auto& anchor = engine::SceneObject::create("ImpactAnchor");
  anchor.transform().setPosition(surface.point);
  if (surface.transform) anchor.transform().setParent(surface.transform, true);
  transform().setParent(&anchor.transform(), true);
  parentAdjuster = &anchor.transform();

  engine::RaycastHit hit;
  // For a surface exactly at the effect's position and size 0.05, this is 0.125 + 0.05 + 0.05 =
  // 0.225. A miss from here on still leaves the effect attached.
  const float reach = glm::length(surface.point - p) + 0.05f + size;
  if (!engine::physics::sphereCast(p, size, -forward, &hit, reach, damageLayer)) return -1;
  DamageZone* zone = DamageZone::of(hit);
  if (!zone || zone->DamageableAlreadyDead()) return -1;
  return zone->Damage(damage, 1) ? 1 : 0;
}

void DamageObject::Pool() {
  // Goes back under its own parent first, so that it no longer hangs on the anchor when that is
  // destroyed.
  if (engine::Transform* p = parent.get()) transform().setParent(p, false);
  if (engine::Transform* anchor = parentAdjuster.get()) engine::destroy(anchor->object());
  parentAdjuster = nullptr;
  PooledObject::Pool();
}
