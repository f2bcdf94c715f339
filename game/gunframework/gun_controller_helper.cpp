/*
 * Builds the object pools that shots draw from and wires them to the guns. The first frame makes
 * the tracer pool from an object built in code, then initialises each carried gun. InitializeGun
 * also serves guns added later, finding or creating the pools for their templates. The guns
 * receive callbacks that hold plain pointers to the pools in bulletPools and impactPools, so those
 * pools must live as long as the guns use them.
 */
#include "game/gunframework/gun_controller_helper.h"

#include "engine/core/builder.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/pooled_object.h"
#include "game/gunframework/shot_trail_helper.h"
#include "game/player/overlay_adjuster.h"

GW_DEFINE_TYPE(GunControllerHelper) {
  t.field("trailLayer", &GunControllerHelper::trailLayer);
  t.field("controller", &GunControllerHelper::controller);
  t.field("cloneSettings", &GunControllerHelper::cloneSettings);
  t.field("overlayAdjuster", &GunControllerHelper::overlayAdjuster);
}

// Defined here because the header only forward-declares ObjectPool, and destroying the unique_ptr
// members needs the full type.
GunControllerHelper::GunControllerHelper() = default;
GunControllerHelper::~GunControllerHelper() = default;

void GunControllerHelper::firstFrame() {
  bulletPools.clear();
  impactPools.clear();
  // Must be found before createTrail() copies its look; it is switched off only after that.
  cloneSettings = getComponent<engine::LineRenderer>();
  trailPool = std::make_unique<ObjectPool>(*createTrail());
  if (cloneSettings) cloneSettings->setEnabled(false);
  controller = getComponent<GunController>();
  if (!controller) return;
  for (const auto& handler : controller->gunInventory) {
    if (handler) InitializeGun(*handler);
  }
  overlayAdjuster = object().getComponentInParent<OverlayAdjuster>();
  if (overlayAdjuster) overlayAdjuster->GetScopes();
}

ShotTrailHelper* GunControllerHelper::createTrail() {
  auto& trail = engine::SceneObject::create("ShootTrail");
  auto& line = trail.addComponent<engine::LineRenderer>();
  if (const engine::LineRenderer* look = cloneSettings.get()) {
    line.material = look->material;
    line.numCapVertices = look->numCapVertices;
    line.widthCurve = look->widthCurve;
    line.startWidth = look->startWidth;
    line.endWidth = look->endWidth;
    line.widthMultiplier = look->widthMultiplier;
    line.startColor = look->startColor;
    line.endColor = look->endColor;
  }
  auto& helper = trail.addComponent<ShotTrailHelper>();
  helper.Initialize();
  // The original only lends its look to the copies the pool makes.
  trail.setActive(false);
  return &helper;
}

ShotTrailHelper* GunControllerHelper::getAvailableTrail() {
  if (!trailPool) return nullptr;
  return dynamic_cast<ShotTrailHelper*>(trailPool->get());
}

ObjectPool* GunControllerHelper::getFromPool(engine::Template* target,
                                             std::vector<std::unique_ptr<ObjectPool>>& fromPool) {
  if (!target) return nullptr;
  PooledObject* pooled = target->root().getComponent<PooledObject>();
  if (!pooled) return nullptr;
  for (const auto& p : fromPool) {
    // Compared by the address of the template's component, so two guns naming the same template
    // share a pool, while two equal-looking templates do not.
    if (p->templateObject() == pooled) return p.get();
  }
  fromPool.push_back(std::make_unique<ObjectPool>(*pooled));
  return fromPool.back().get();
}

void GunControllerHelper::InitializeGun(GunHandler& handler) {
  handler.object().setActive(true);
  handler.Initialize();
  GunObject* gun = handler.gun;
  if (!gun) return;
  if (gun->shootType == GunObject::GunType::rigidbody && gun->rigidbodyBullet) {
    if (ObjectPool* pool = getFromPool(gun->rigidbodyBullet, bulletPools)) {
      // The captured pointer survives growth of the vector, because the pool itself sits behind a
      // unique_ptr and does not move.
      handler.SetBulletPool([pool] { return pool; });
    }
  }
  if (gun->impactEffect) {
    if (ObjectPool* pool = getFromPool(gun->impactEffect, impactPools)) {
      handler.SetImpactPool([pool] { return pool; });
    }
  }
}
