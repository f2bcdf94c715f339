#include "game/weapons/grenade_slot.h"

#include <string>

#include "engine/core/builder.h"

GW_DEFINE_TYPE(GrenadeSlot) { t.field("grenadeQuantity", &GrenadeSlot::grenadeQuantity); }

void GrenadeSlot::firstFrame() {
  mystyle.fontSize = 20;
  mystyle.textColor = engine::colors::white;
}

void GrenadeSlot::drawGui(engine::Gui& gui) {
  const float h = static_cast<float>(gui.screenHeight());
  gui.label({45, h - 95, 100, 50}, std::to_string(grenadeQuantity), mystyle);
}
