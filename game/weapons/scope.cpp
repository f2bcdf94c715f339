/*
 * Pointer events switch the overlay, the field of view and the held flag; the frame step reads
 * that flag and aims a ray from the camera to decide the weapon's forced trigger. The trigger is
 * worked out anew each frame, so it follows the aim without any event when a target is lost.
 */
#include "game/weapons/scope.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/packages/ai_agent.h"
#include "engine/physics/queries.h"
#include "game/enemies/health/enemy_health.h"
#include "game/weapons/gun_controller.h"

GW_DEFINE_TYPE(Scope) {
  t.field("player", &Scope::player);
  t.field("mainCamera", &Scope::mainCamera);
  t.field("ScopeUI", &Scope::ScopeUI);
  t.field("onLongClick", &Scope::onLongClick);
  t.field("cameraTag", &Scope::cameraTag);
  t.field("pointerDown", &Scope::pointerDown);
}

void Scope::created() {
  player = engine::findObject("Player");
  mainCamera = engine::findWithTag(cameraTag);
}

void Scope::setFieldOfView(float degrees) {
  if (!mainCamera) return;
  if (auto* camera = mainCamera->getComponent<engine::Camera>()) camera->fieldOfView = degrees;
}

void Scope::OnPointerDown() {
  pointerDown = true;
  if (ScopeUI) ScopeUI->setActive(true);
  setFieldOfView(40);
  engine::log::debug("OnpointerDown");
}

void Scope::OnPointerUp() {
  setFieldOfView(60);
  if (ScopeUI) ScopeUI->setActive(false);
  pointerDown = false;
  engine::log::debug("Onpointerup");
}

// Tests the held flag first, so hiding a button that is not held changes neither the view nor the
// overlay.
void Scope::deactivated() {
  // A hidden button never hears its pointer go up; without this the view would stay narrowed.
  if (pointerDown) OnPointerUp();
}

void Scope::frame() {
  // Looked up every frame because the weapon in hand can change while the button is held.
  Gun_Controller* weapon = player ? player->getComponentInChildren<Gun_Controller>() : nullptr;
  if (!pointerDown) {
    if (weapon) weapon->TrueValue = false;
    return;
  }
  if (!mainCamera) return;
  const engine::Transform& eye = mainCamera->transform();
  engine::RaycastHit hit;
  const bool hitSomething = engine::physics::raycast(eye.position(), eye.forward(), &hit);
  // Lowered before the hit is examined, so a ray that meets nothing, or something other than an
  // enemy, leaves the trigger down.
  if (weapon) weapon->TrueValue = false;
  if (!hitSomething) return;
  engine::SceneObject& target = hit.transform->object();
  if (target.getComponent<EnemyHealth>()) {
    if (weapon) weapon->TrueValue = true;
    engine::log::debug("shoot");
  }
  if (target.getComponent<engine::AiAgent>()) {
    if (weapon) weapon->TrueValue = true;
    engine::log::debug("shoot");
  }
}
