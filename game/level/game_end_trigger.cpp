/*
 * Turns the player's entry into the start of the last waves. firstFrame finds the scene objects by
 * name, triggerEntered switches them, and Alarm does the timed rest. A piece that wasn't found is
 * skipped and the others still run.
 */
#include "game/level/game_end_trigger.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/waves/wave_spawner.h"

GW_DEFINE_TYPE(GameEndTrigger) {
  t.field("wavespawner", &GameEndTrigger::wavespawner);
  t.field("AlarmAudio", &GameEndTrigger::AlarmAudio);
  t.field("alertFlag", &GameEndTrigger::alertFlag);
  t.field("boxCollider", &GameEndTrigger::boxCollider);
}

namespace {

// Position among the children of "Hud Canvas"; reordering them would show a different piece.
constexpr size_t kAlertImage = 17;

void setChild(const engine::Ref<engine::SceneObject>& parent, size_t index, bool active) {
  if (!parent) return;
  if (engine::SceneObject* child = parent->child(index)) child->setActive(active);
}

}  // namespace

void GameEndTrigger::firstFrame() {
  wavespawner = engine::findObject("GameMaster");
  AlarmAudio = engine::findObject("GameEndTrigger");
  alertFlag = engine::findObject("Hud Canvas");
  boxCollider = getComponent<engine::BoxCollider>();
}

void GameEndTrigger::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (wavespawner) {
    if (WaveSpawner* spawner = wavespawner->getComponent<WaveSpawner>()) spawner->setEnabled(true);
  }
  setChild(AlarmAudio, 0, true);
  setChild(alertFlag, kAlertImage, true);
  startRoutine(Alarm());
  // With the box off, a second entry can't start the alarm again.
  if (boxCollider) boxCollider->setEnabled(false);
}

// Counted from the entry, child 0 comes on at 0 s, child 1 goes off at 0.5 s and child 2 comes on
// at 1.5 s.
engine::Routine GameEndTrigger::Alarm() {
  co_await engine::seconds(0.5f);
  setChild(AlarmAudio, 1, false);
  co_await engine::seconds(1);
  setChild(AlarmAudio, 2, true);
}
