/*
 * Forwards the strength of a contact to the GeneralInteractable on the struck collider's own
 * object, and ignores other contacts.
 */
#include "game/interaction/rigidbody_slam.h"

#include "engine/core/builder.h"
#include "engine/physics/collider.h"
#include "game/interaction/general_interactable.h"

namespace Tessik {

GW_DEFINE_TYPE(RigidbodySlam) {}

void RigidbodySlam::contactBegan(const engine::Contact& contact) {
  if (!contact.collider) return;
  if (auto* door = contact.collider->object().getComponent<GeneralInteractable>()) {
    // Only the length counts, not the direction: an impulse of (3, 0, 4) reports 5.
    door->OnEnter(glm::length(contact.impulse));
  }
}

}  // namespace Tessik
