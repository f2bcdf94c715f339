/*
 * Switches another object when something tagged "Player" enters; tick false turns it off.
 */
#include "game/level/enable_disable_object.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"

GW_DEFINE_TYPE(EnableDisableGameobject) {
  t.field("AnyGameObject", &EnableDisableGameobject::AnyGameObject);
  t.field("tick", &EnableDisableGameobject::tick);
  t.field("DestroyThisTrigger", &EnableDisableGameobject::DestroyThisTrigger);
}

void EnableDisableGameobject::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (AnyGameObject) AnyGameObject->setActive(tick);
  // The volume stays for those 2 s, so another entry in that time switches the object again.
  if (DestroyThisTrigger) engine::destroy(object(), 2);
}
