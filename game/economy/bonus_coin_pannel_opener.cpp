#include "game/economy/bonus_coin_pannel_opener.h"

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "game/economy/audio_manager.h"
#include "game/economy/canvas_child.h"
#include "game/economy/player_pref_manager.h"

GW_DEFINE_TYPE(BonusCoinPannelOpener) {
  t.field("pannelObject", &BonusCoinPannelOpener::pannelObject);
  t.method("bonusPannelDeactive", &BonusCoinPannelOpener::bonusPannelDeactive);
}

void BonusCoinPannelOpener::firstFrame() { pannelObject = engine::findObject("Canvas"); }

void BonusCoinPannelOpener::frame() {
  if (!BonusCoinPannel) return;
  setCanvasChild(pannelObject, 13, true);
  setCanvasChild(pannelObject, 1, false);
}

void BonusCoinPannelOpener::bonusPannelDeactive() {
  // The panel stays up for the coin sounds after the bonus is paid; its button must not pay again.
  if (!BonusCoinPannel) return;
  startRoutine(coinSounds());
  PlayerPrefManager::coins += 1000;
  PlayerPrefManager::UpdateCoin();
  BonusCoinPannel = false;
  bossKilled = false;
}

// Four coin sounds 0.2, 0.2, 0.2 and 1 s apart after a first 0.2 s, then the main frame is back.
engine::Routine BonusCoinPannelOpener::coinSounds() {
  co_await engine::seconds(0.2f);
  for (const float wait : {0.2f, 0.2f, 0.2f, 1.0f}) {
    playSound("Gold Redeme sound");
    co_await engine::seconds(wait);
  }
  setCanvasChild(pannelObject, 13, false);
  setCanvasChild(pannelObject, 1, true);
}
