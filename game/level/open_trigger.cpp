/*
 * Finds the gate's parts on the first frame, then lets the trigger volume switch the HUD button on
 * and off for the object tagged "Player". GateOpen is registered by name, and the opening itself
 * is nothing but enabling and disabling components on the gate.
 */
#include "game/level/open_trigger.h"

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/level/hud_children.h"

GW_DEFINE_TYPE(OpenTrigger) {
  t.field("anim", &OpenTrigger::anim);
  t.field("hudcanvas", &OpenTrigger::hudcanvas);
  t.field("colider", &OpenTrigger::colider);
  t.field("audioSource", &OpenTrigger::audioSource);
  t.field("meshcolider", &OpenTrigger::meshcolider);
  t.method("GateOpen", &OpenTrigger::GateOpen);
}

void OpenTrigger::firstFrame() {
  // Whatever the scene data put in these fields is replaced here by what the lookups return.
  anim = getComponent<engine::AnimationController>();
  hudcanvas = engine::findObject("Hud Canvas");
  colider = getComponent<engine::BoxCollider>();
  audioSource = getComponent<engine::AudioSource>();
  meshcolider = getComponent<engine::MeshCollider>();
}

void OpenTrigger::triggerEntered(engine::Collider& other) {
  if (other.object().compareTag("Player")) hud::setChildActive(hudcanvas, hud::kOpenGateButton, true);
}

void OpenTrigger::triggerExited(engine::Collider& other) {
  if (other.object().compareTag("Player")) hud::setChildActive(hudcanvas, hud::kOpenGateButton, false);
}

void OpenTrigger::GateOpen() {
  // Each component is tested first, so a gate lacking one, such as a mesh collider, still opens.
  if (anim) anim->setEnabled(true);
  if (colider) colider->setEnabled(false);
  hud::setChildActive(hudcanvas, hud::kOpenGateButton, false);
  if (audioSource) audioSource->setEnabled(true);
  // Static, hence shared: opening one gate sets it for every OpenTrigger.
  gateOpened = true;
  if (meshcolider) meshcolider->setEnabled(false);
}
