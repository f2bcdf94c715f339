/*
 * Holds one flag that GeneralInteractable::OnEnter reads through CheckSlam. It is not a count: if
 * two colliders tagged "Player" are inside, the first to leave clears it.
 */
#include "game/interaction/checker.h"

#include "engine/core/builder.h"
#include "engine/physics/collider.h"
#include "game/interaction/general_interactable.h"

namespace Tessik {

GW_DEFINE_TYPE(Checker) {
  t.field("DoorRotation", &Checker::DoorRotation);
  t.field("CanSlam", &Checker::CanSlam);
}

void Checker::firstFrame() { DoorRotation = object().getComponentInParent<GeneralInteractable>(); }

void Checker::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("Player")) CanSlam = true;
}

void Checker::triggerExited(engine::Collider& other) {
  if (other.object().compareTag("Player")) CanSlam = false;
}

}  // namespace Tessik
