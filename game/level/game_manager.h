#pragma once
// Decides how a level ends. Won: the last wave is cleared, the boss dies or an end trigger is reached;
// the next level is stored as reached (a higher one already reached stays) and the main menu follows
// 3 s later. Lost: the player's health reaches 0; the game-over panel opens and a countdown returns to
// the main menu, showing the banner. Both raise the flags that make the main menu's reward panel pay
// out once.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/level_outcome.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class PlayerHealth;

class GameManager : public LevelOutcome {
 public:
  GW_REFLECT(GameManager);

  engine::Ref<PlayerHealth> player;
  engine::Ref<engine::SceneObject> gameOverUI;
  engine::Ref<engine::SceneObject> completeLevelUI;
  // Length of the game-over countdown in seconds.
  int maintimer = 0;
  engine::Ref<engine::Text> uiText;
  float timer = 0;
  bool canCount = false;
  bool doOnce = false;
  int levelToUnlock = 2;

  void firstFrame() override;
  void frame() override;

  void WinLevel() override;

 private:
  void EndGame();
  engine::Routine LoadMenuAfterWin();
};
