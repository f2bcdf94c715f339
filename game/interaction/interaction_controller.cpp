/*
 * Casts two rays from the camera each frame and passes the outcome to the hint and, on a press, to
 * the Interactable that was hit. firstFrame looks up the partners, and frame copes without them:
 * no camera means the object's own transform, no UI means no hint, no input means no use.
 */
#include "game/interaction/interaction_controller.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/input/key_code.h"
#include "engine/physics/queries.h"
#include "game/interaction/interactable.h"
#include "game/interaction/interaction_controller_ui.h"
#include "game/player/camera_movement.h"
#include "game/player/modular/player_input.h"

GW_DEFINE_TYPE(InteractionController) {
  t.field("collisionLayer", &InteractionController::collisionLayer);
  t.field("interactionLayer", &InteractionController::interactionLayer);
  t.field("input", &InteractionController::input);
  t.field("ui", &InteractionController::ui);
  t.field("mainCamera", &InteractionController::mainCamera);
}

namespace {
// A partner on the rig: among the object's parents, else below it (the camera hangs under the rig).
template <class T>
T* onRig(const engine::SceneObject& o) {
  if (T* found = o.getComponentInParent<T>()) return found;
  return o.getComponentInChildren<T>();
}
}  // namespace

void InteractionController::firstFrame() {
  input = onRig<PlayerInput>(object());
  // Assigned only when a CameraMovement is found, so otherwise a camera set in scene data stays.
  if (CameraMovement* camera = onRig<CameraMovement>(object())) mainCamera = &camera->transform();
  ui = engine::findObjectOfType<InteractionControllerUI>();
  if (!ui) {
    engine::log::error("InteractionControllerUI not found, please add PlayerUI prefab");
    return;
  }
  if (input) ui->SetCode(std::string(engine::keyName(input->interactKey())));
}

void InteractionController::frame() {
  const engine::Transform& eye = mainCamera ? *mainCamera : transform();
  const engine::Vec3 from = eye.position();
  const engine::Vec3 along = eye.forward();
  bool selected = false;
  float reach = kRayLength;
  engine::RaycastHit hit;
  // The margin carries the second ray just past the blocking surface, so an interactable that is
  // itself the blocker can still be hit: a hit at 2 m gives a reach of 2.05 m.
  if (engine::physics::raycast(from, along, &hit, kRayLength, collisionLayer, engine::TriggerHits::Ignore))
    reach = hit.distance + kMargin;
  if (engine::physics::raycast(from, along, &hit, reach, interactionLayer, engine::TriggerHits::Ignore)) {
    auto* interactable = hit.transform->object().getComponent<Interactable>();
    if (!interactable) return;
    // After a blocking hit the margin is on both sides and cancels out. With a range of 3, a
    // blocker at 2.9 m passes (2.95 <= 3.05) and one at 3.1 m fails (3.15 > 3.05).
    if (reach <= interactable->interactRange + kMargin) {
      selected = true;
      if (ui) ui->UpdateInteract(interactable->description);
      if (input && input->interact()) interactable->Interact();
    }
  }
  if (ui) ui->InteractableSelected(selected);
}
