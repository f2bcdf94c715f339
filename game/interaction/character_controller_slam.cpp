/*
 * Passes the length of the controller's whole velocity vector, sideways and vertical motion
 * together, to a GeneralInteractable on the struck collider's own object; parents are not
 * searched.
 */
#include "game/interaction/character_controller_slam.h"

#include "engine/core/builder.h"
#include "engine/physics/character_controller.h"
#include "game/interaction/general_interactable.h"

namespace Tessik {

GW_DEFINE_TYPE(CharacterControllerSlam) {}

void CharacterControllerSlam::controllerHit(const engine::ControllerHit& hit) {
  if (!hit.collider || !hit.controller) return;
  if (auto* door = hit.collider->object().getComponent<GeneralInteractable>()) {
    door->OnEnter(glm::length(hit.controller->velocity()));
  }
}

}  // namespace Tessik
