/*
 * Subscribes a refill to the box's interaction event on the first frame, provided a gun controller
 * exists by then.
 */
#include "game/gunframework/ammo_box_interactable.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/gunframework/gun_controller.h"

GW_DEFINE_TYPE(AmmoBoxInteractable) { t.base<Interactable>(); }

void AmmoBoxInteractable::firstFrame() {
  engine::Ref<GunController> controller = engine::findObjectOfType<GunController>();
  if (!controller) return;
  onInteract.add([controller] {
    // Checked at each use, as the controller may have gone since.
    if (controller) controller->RefillAmmo();
  });
}
