/*
 * Registers the level components with the engine in one call. The template calls name each class,
 * which is why the component headers are included here. A new component for this directory needs
 * both its header and its own line in registerLevelTypes. Class names don't always follow file
 * names: enable_object.h, for instance, declares EnableGameobject.
 */
#include "game/level/level_types.h"

#include "engine/core/builder.h"
#include "game/level/boss_killed.h"
#include "game/level/controls_info.h"
#include "game/level/disable_canvas_images.h"
#include "game/level/enable_disable_object.h"
#include "game/level/enable_object.h"
#include "game/level/end_trigger.h"
#include "game/level/exit.h"
#include "game/level/game_end_trigger.h"
#include "game/level/game_manager.h"
#include "game/level/gameplaycolider_forwait.h"
#include "game/level/goal_completed.h"
#include "game/level/level_loader.h"
#include "game/level/level_selector.h"
#include "game/level/levelobjective_button_hide.h"
#include "game/level/load_main_menu.h"
#include "game/level/load_mainmenu.h"
#include "game/level/main_menu_current.h"
#include "game/level/open_trigger.h"
#include "game/level/pause_menu.h"
#include "game/level/pulsing_marker.h"
#include "game/level/scene_fader.h"
#include "game/level/scene_waiting.h"
#include "game/level/show_menu.h"
#include "game/level/time_manager.h"
#include "game/level/ui_button_system.h"
#include "game/level/update_runtime_objective.h"

void registerLevelTypes() {
  engine::registerType<GameManager>();
  engine::registerType<BossKilled>();
  engine::registerType<EndTrigger>();
  engine::registerType<GameEndTrigger>();
  engine::registerType<TimeManager>();
  engine::registerType<sceneWaiting>();
  engine::registerType<LevelLoader>();
  engine::registerType<LevelSelector>();
  // This class and the next differ in name by one capital letter: loadMainMenu waits 2 s and
  // raises the reward flags, while loadMainmenu switches at once and handles the banner.
  engine::registerType<loadMainMenu>();
  engine::registerType<loadMainmenu>();
  engine::registerType<MainMenuCurrent>();
  engine::registerType<PauseMenu>();
  engine::registerType<ShowMenu>();
  engine::registerType<SceneFader>();
  engine::registerType<Exit>();
  // Objectives and scripted triggers.
  engine::registerType<LevelobjectiveButtonHide>();
  engine::registerType<UpdateRuntimeObjective>();
  engine::registerType<GoalCompleted>();
  engine::registerType<OpenTrigger>();
  engine::registerType<EnableDisableGameobject>();
  // Not a general switch like the type above: it runs the helicopter and destroys its own object
  // after 17 s.
  engine::registerType<EnableGameobject>();
  engine::registerType<gameplaycoliderForwait>();
  engine::registerType<ScallinGameObject>();
  engine::registerType<DisableCanvasImages>();
  engine::registerType<ControlsInfo>();
  engine::registerType<UIButtonSystem>();
}
