/*
 * Locks the level buttons by stored progress and passes a chosen scene name on to the LevelLoader.
 */
#include "game/level/level_selector.h"

#include <utility>

#include "engine/core/builder.h"
#include "engine/persist/preference_store.h"
#include "engine/ui/button.h"
#include "game/economy/audio_manager.h"
#include "game/level/level_loader.h"

GW_DEFINE_TYPE(LevelSelector) {
  t.field("levelButtons", &LevelSelector::levelButtons);
  t.field("levelLoader", &LevelSelector::levelLoader);
  t.method("Select", &LevelSelector::Select);
}

void LevelSelector::firstFrame() {
  const int reached = engine::preferences().getInt("levelReached", 1);
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    // Index 0 is level 1: with 3 reached, i = 2 stays open and i = 3 is locked. Nothing here
    // unlocks a button, so they must start interactable.
    if (static_cast<int>(i + 1) > reached && levelButtons[i]) levelButtons[i]->interactable = false;
  }
}

void LevelSelector::Select(std::string levelName) {
  playSound("GunFire");
  if (levelLoader) levelLoader->LoadLevel(std::move(levelName));
}
