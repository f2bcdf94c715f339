/*
 * Finds what the player looks at and routes fire and use input to it. Three engine hooks lead to
 * the same lookCheck(), and UpdateType lets one of them through. Current carries the look from one
 * check to the next, which is how a change of target or a look away is noticed. The public actions
 * work on Current or on the carried item and can also be called from outside the loop.
 */
#include "game/interaction/camera_manager.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/fx/camera.h"
#include "engine/input/input.h"
#include "engine/physics/queries.h"
#include "engine/ui/text.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/damageable.h"
#include "game/interaction/inspect_manager.h"
#include "game/interaction/scene_managment.h"
#include "game/interaction/tessik_interactable.h"

GW_ENUM_NAMES(Tessik::UpdateType, {{"EveryFrame", 0}, {"PhysicsStep", 1}, {"AfterFrame", 2}});

namespace Tessik {

GW_DEFINE_TYPE(CameraManager) {
  t.field("UpdateType", &CameraManager::UpdateType);
  t.field("HitLayer", &CameraManager::HitLayer);
  t.field("RaycastDistance", &CameraManager::RaycastDistance);
  t.field("DebugHit", &CameraManager::DebugHit);
  t.field("cam", &CameraManager::cam);
  t.field("Current", &CameraManager::Current);
  t.method("Interact", &CameraManager::Interact);
  t.method("Drop", &CameraManager::Drop);
  t.method("Throw", &CameraManager::Throw);
}

namespace {

// The fire control: the active device's first action button, or the left mouse button.
bool fireHeld(const engine::Input& in) { return in.activeDevice().action1.isPressed() || in.mouseButton(0); }

}  // namespace

void CameraManager::created() { cam = getComponent<engine::Camera>(); }

void CameraManager::frame() {
  if (UpdateType == Tessik::UpdateType::EveryFrame) lookCheck();
}

void CameraManager::physicsStep() {
  if (UpdateType == Tessik::UpdateType::PhysicsStep) lookCheck();
}

void CameraManager::afterFrame() {
  if (UpdateType == Tessik::UpdateType::AfterFrame) lookCheck();
}

void CameraManager::lookCheck() {
  // Without a camera component the ray follows this object's own transform.
  const engine::Transform& eye = cam ? cam->transform() : transform();
  engine::RaycastHit hit;
  const bool hitSomething = engine::physics::raycast(eye.position(), eye.forward(), &hit, RaycastDistance, HitLayer,
                                                     engine::TriggerHits::Ignore);
  const engine::Input& in = engine::Runtime::current().service<engine::Input>();
  if (hitSomething) {
    engine::SceneObject& target = hit.transform->object();
    // Damage repeats on each check while fire is held, so its rate follows the chosen hook. A
    // block with 75 health loses 6 per check and breaks on the 13th.
    if (auto* damageable = target.getComponent<Damageable>(); damageable && fireHeld(in)) damageable->TakeDamage(-30);
    if (auto* looked = target.getComponent<Interactable>()) {
      if (!Current) {
        Current = looked;
      } else if (Current.get() != looked) {
        // The old target must hear this before Current is overwritten, or it would never learn
        // that the look ended.
        Current->OnRaycastFinish();
        Current = looked;
      }
      // Using the target replaces OnRaycast() for this check, so hiding the prompt in Interact()
      // comes last.
      if (in.keyDown(Current->InteractKey)) {
        Interact();
      } else {
        Current->OnRaycast();
      }
      // Leaving here skips the end-of-look code below.
      return;
    }
  }
  // Clearing Current makes this run once per look away, not on every empty check.
  if (Current) {
    hidePrompt();
    Current->OnRaycastFinish();
    Current = nullptr;
  }
}

void CameraManager::Interact() {
  // Needed for outside callers, who may press Use while nothing is looked at.
  if (!Current) return;
  Current->OnInteract();
  hidePrompt();
}

void CameraManager::Drop() {
  if (InspectManager* carried = CarryManager::Carried.get()) carried->Dropit();
}

void CameraManager::Throw() {
  if (InspectManager* carried = CarryManager::Carried.get()) carried->Throw();
}

// Passes on a look without touching Current, so the loop sends no matching OnRaycastFinish() for
// it.
void CameraManager::InteractRaycast(Interactable* interactable) {
  if (interactable) interactable->OnRaycast();
}

void CameraManager::hidePrompt() {
  SceneManagment* registry = SceneManagment::instance.get();
  // Both the registry and its text may be absent, in which case there is no prompt to hide.
  if (registry && registry->InteractText) registry->InteractText->object().setActive(false);
}

}  // namespace Tessik
