#include "game/level/level_types.h"

#include "engine/reflect/builder.h"
#include "engine/reflect/statics.h"
#include "game/economy/reward_flags.h"
#include "game/level/boss_killed.h"
#include "game/level/end_trigger.h"
#include "game/level/game_end_trigger.h"
#include "game/level/game_manager.h"
#include "game/level/score_manager.h"
#include "game/level/time_manager.h"

void registerLevelTypes() {
  engine::registerType<GameManager>();
  engine::registerType<ScoreManager>();
  engine::registerType<BossKilled>();
  engine::registerType<EndTrigger>();
  engine::registerType<GameEndTrigger>();
  engine::registerType<TimeManager>();
  engine::statics::addReset([] {
    ScoreManager::score = 0;
    RewardPannel::oneTimeUpdateBool = false;
    RewardPannelTesting::a = false;
    BonusCoinPannelOpener::bossKilled = false;
  });
}
