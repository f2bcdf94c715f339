/*
 * Reads the vibration setting afresh on every frame, so a change takes effect on the next one.
 */
#include "game/player/vibrating.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/packages/device.h"
#include "game/core/player_settings_asset.h"

GW_DEFINE_TYPE(Vibrating) { t.field("playerSettings", &Vibrating::playerSettings); }

void Vibrating::frame() {
  // A missing settings asset counts as vibration off.
  if (!playerSettings || !playerSettings->Vibration) {
    engine::log::debug("vibration is off");
    return;
  }
  engine::device().vibrate(50);
  engine::log::debug("vibratoe chalu hua tha");
}
