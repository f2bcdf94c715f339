/*
 * Pause and Resume mirror each other: both change the panel, the time scale and the static
 * GameIsPaused together, so the three stay in step.
 */
#include "game/level/pause_menu.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/level/level_end.h"

GW_DEFINE_TYPE(PauseMenu) {
  t.field("pauseMenuUI", &PauseMenu::pauseMenuUI);
  t.method("Pause", &PauseMenu::Pause);
  t.method("Resume", &PauseMenu::Resume);
  t.method("quitApplication", &PauseMenu::quitApplication);
}

void PauseMenu::Pause() {
  if (pauseMenuUI) pauseMenuUI->setActive(true);
  engine::setTimeScale(0);
  GameIsPaused = true;
}

void PauseMenu::Resume() {
  if (pauseMenuUI) pauseMenuUI->setActive(false);
  engine::setTimeScale(1);
  GameIsPaused = false;
}

void PauseMenu::quitApplication() {
  // The pause is undone before leaving because the scale is engine-wide and the flag static, so
  // neither belongs to this one component.
  engine::setTimeScale(1);
  GameIsPaused = false;
  returnToMainMenu();
  engine::log::debug("application exit");
}
