/*
 * Switches off one fixed child of the weapons holder when the player enters the trigger.
 */
#include "game/weapons/gunfound.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(Gunfound) { t.field("player", &Gunfound::player); }

// Replaces any value set through the registered field, even with null if the lookup fails.
void Gunfound::firstFrame() { player = engine::findObject("WeaponsHolder"); }

void Gunfound::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player") || !player) return;
  if (engine::SceneObject* child = player->child(3)) child->setActive(false);
}
