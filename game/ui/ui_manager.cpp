/*
 * Makes the most recently created manager reachable through a static reference and writes to the
 * interface elements assigned to it. Image and counters are each tested before use, so a scene may
 * leave some of them unassigned.
 */
#include "game/ui/ui_manager.h"

#include <string>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

GW_DEFINE_TYPE(UIManager) {
  t.field("selectionImage", &UIManager::selectionImage);
  t.field("pistol", &UIManager::pistol);
  t.field("AssultRifile", &UIManager::AssultRifile);
  t.field("MachineGun", &UIManager::MachineGun);
  t.field("shotGun", &UIManager::shotGun);
  t.field("missile", &UIManager::missile);
  t.field("sniper", &UIManager::sniper);
  t.field("subMachineGun", &UIManager::subMachineGun);
  t.field("TotalCoin", &UIManager::TotalCoin);
  t.method("buttonSelection", &UIManager::buttonSelection);
}

UIManager* UIManager::Instance() {
  if (!_instance) engine::log::error("uimanager is null");
  // Still returns null after logging, so a caller has to check the result.
  return _instance.get();
}

void UIManager::created() { _instance = this; }

void UIManager::buttonSelection(float xPos) {
  if (!selectionImage) return;
  if (auto* rect = selectionImage->object().getComponent<engine::UiRect>()) {
    // The position is copied and only x replaced, so the highlight moves sideways and keeps its
    // height.
    engine::Vec2 p = rect->anchoredPosition;
    p.x = xPos;
    rect->anchoredPosition = p;
  }
}

void UIManager::bulletCount(int clip, int ammoReserve) {
  const std::string text = std::to_string(clip) + "/" + std::to_string(ammoReserve);
  // Every gun's counter gets the same text, such as "30/90" for 30 in the clip and 90 in reserve,
  // so this code need not know which gun is in hand.
  for (auto* counter : {&AssultRifile, &pistol, &MachineGun, &shotGun, &missile, &sniper, &subMachineGun}) {
    if (*counter) (*counter)->text = text;
  }
}
