/*
 * Draws the remaining grenade count as a label, and skips it while the throw button is inactive in
 * the hierarchy.
 */
#include "game/weapons/grenade_slot.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"

GW_DEFINE_TYPE(GrenadeSlot) {
  t.field("grenadeQuantity", &GrenadeSlot::grenadeQuantity);
  t.field("grenadeButton", &GrenadeSlot::grenadeButton);
}

void GrenadeSlot::firstFrame() {
  mystyle.fontSize = 20;
  mystyle.textColor = engine::colors::white;
  // A button set beforehand wins over the lookup by name. If neither gives one, the label is drawn
  // regardless.
  if (grenadeButton) return;
  if (engine::SceneObject* host = engine::findObject("InputHost")) grenadeButton = host->findChild("GrenadeButton");
}

void GrenadeSlot::drawGui(engine::Gui& gui) {
  if (grenadeButton && !grenadeButton->activeInHierarchy()) return;
  const float h = static_cast<float>(gui.screenHeight());
  gui.label({45, h - 95, 100, 50}, std::to_string(grenadeQuantity), mystyle);
}
