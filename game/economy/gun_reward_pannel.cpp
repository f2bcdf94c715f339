/*
 * Polls the shared flag that the ad manager raises and keeps the panel open until its button
 * lowers it.
 */
#include "game/economy/gun_reward_pannel.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/economy/audio_manager.h"
#include "game/economy/canvas_child.h"

GW_DEFINE_TYPE(GunRewardPannel) {
  t.field("pannelObject", &GunRewardPannel::pannelObject);
  t.method("GunRewardPannelDeactivate", &GunRewardPannel::GunRewardPannelDeactivate);
}

void GunRewardPannel::firstFrame() { pannelObject = engine::findObject("Canvas"); }

void GunRewardPannel::frame() {
  if (!freeGunPannel) return;
  const engine::SceneObject* panel = pannelObject ? pannelObject->child(14) : nullptr;
  // Tested before the panel is activated below; afterwards it would already be active and the
  // sound would not play.
  if (panel && !panel->activeSelf()) playSound("Cinematic_whoosh_with_hit");  // once per opening
  setCanvasChild(pannelObject, 14, true);
}

void GunRewardPannel::GunRewardPannelDeactivate() {
  setCanvasChild(pannelObject, 14, false);
  // Without this the next frame would open the panel again.
  freeGunPannel = false;
}
