/*
 * Looks up the spawner's object by name on the first frame, enables its WaveSpawner when the
 * player touches the volume, and destroys the volume's own object after a delay.
 */
#include "game/enemies/waves/activate_wave_spawner.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/enemies/waves/wave_spawner.h"

GW_DEFINE_TYPE(ActivateWaveSpawner) { t.field("gameMAster", &ActivateWaveSpawner::gameMAster); }

void ActivateWaveSpawner::firstFrame() { gameMAster = engine::findObject("GameMaster"); }

void ActivateWaveSpawner::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  if (gameMAster) {
    if (WaveSpawner* spawner = gameMAster->getComponent<WaveSpawner>()) spawner->setEnabled(true);
  }
  // Outside the test above, so the volume goes away even when no spawner was found.
  startRoutine(RemoveTrigger());
}

engine::Routine ActivateWaveSpawner::RemoveTrigger() {
  co_await engine::seconds(2);
  engine::destroy(object());
}
