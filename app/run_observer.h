#pragma once
// What a run has come to, for its summary line. The observer looks at the game after every frame the
// way the screen shows it: kills are enemies whose health fell to zero (or whose body began to
// dissolve, for enemies of the AI package) in the last level played, the level whose score the summary
// shows (both start again with each level that shows a score); coins, gold and the level reached are
// what the preference store holds, the guns are those the gun descriptions say are owned, and the
// outcome is the panel the level opened: the level-complete panel (won) or the game-over panel (lost,
// once the level is left with it open or the run ends with it open); a level left through an end point
// (the reward flags raised, no panel) is won. The next level to start (a scene that shows a score)
// begins afresh. Back in the menu it watches the reward panel: whether the
// level's reward has been paid and whether the panel is still open. The coins paid are the rises of the
// stored balance over the run (what the shop spends does not take them back).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"

class EnemyAfterDeath;
class EnemyHealth;
class PlayerHealth;

namespace app {

enum class Outcome { Running, Won, Lost, Quit };
const char* outcomeName(Outcome o);

// A level the run has decided, in the order played (a level played again after a loss is listed again).
struct LevelResult {
  std::string scene;
  Outcome outcome = Outcome::Running;
};

struct RunSummary {
  std::string scene;
  uint64_t frames = 0;
  double seconds = 0;  // simulated (scaled) time
  int kills = 0;
  int score = 0;
  int coins = 0;
  int coinsPaid = 0;  // coins gained during the run
  int gold = 0;
  int levelReached = 1;
  Outcome outcome = Outcome::Running;
  bool saved = true;                // the run's progress reached the disk
  std::vector<LevelResult> levels;  // every level decided in the run
  std::vector<std::string> guns;    // the names of the guns owned, by asset name
};

// The one JSON line a headless run ends with, members in this order:
//   {"scene":"MainMenuCurrent","frames":9000,"seconds":150.0,"kills":20,"score":14000,"coins":14300,
//    "coinsPaid":14300,"gold":0,"levelReached":2,"outcome":"won","levels":{"Level1":"won"},
//    "guns":["Assault Rifle","Pistol"]}
// "levels" gives each level decided in the run its outcome, in the order played; a level played more
// than once lists its outcomes in order ("Level3":"lost,won").
// Coins, gold and the level reached are what the preference store holds on disk; when the run's
// progress could not be saved the line ends with "saved":false.
std::string summaryLine(const RunSummary& s);

class RunObserver {
 public:
  // Looks at the game after a frame.
  void observe();
  // The game was asked to quit.
  void quitRequested();

  // The level was won or lost and the game has left it (it went on to the menu). It counts for the last
  // level played until the next one starts.
  bool levelLeft() const { return finished_; }
  // Every level decided so far, in the order played.
  const std::vector<LevelResult>& levels() const { return levels_; }
  // Since the level was left: the reward flag it raised has been lowered by the menu's pay-out.
  bool rewardPaid() const { return finished_ && rewardPaid_; }
  // A reward panel is open on screen (in the last observation).
  bool rewardPanelOpen() const { return rewardPanelOpen_; }
  // Simulated seconds since the level was left.
  double secondsSinceLevelLeft() const { return finished_ ? lastTime_ - leftAt_ : 0; }
  // The coins the preference store holds now minus those it held at the first observation.
  int coinsPaid() const { return coinsPaid_; }
  Outcome outcome() const;
  int kills() const { return kills_; }
  // The health the player lost over the run (every fall of it; health packs do not count against it).
  int damageTaken() const { return damage_; }

 private:
  struct Watched {
    engine::Ref<EnemyHealth> enemy;
    bool alive;
  };
  struct WatchedAfterDeath {
    engine::Ref<EnemyAfterDeath> enemy;
    bool dissolving;
  };

  std::vector<LevelResult> levels_;
  engine::Ref<PlayerHealth> player_;
  int playerHealth_ = 0;
  int damage_ = 0;
  std::vector<Watched> enemies_;
  std::vector<WatchedAfterDeath> afterDeath_;
  int kills_ = 0;
  std::string scene_;  // the scene of the last observation
  bool observed_ = false;
  bool rewardAtStart_ = false;  // the reward flag as the scene found it
  bool won_ = false;
  bool gameOverOpen_ = false;  // in the last observation
  bool lost_ = false;
  bool quit_ = false;
  bool finished_ = false;
  bool rewardPaid_ = false;
  bool rewardPanelOpen_ = false;
  double leftAt_ = 0;
  double lastTime_ = 0;
  int lastCoins_ = 0;
  int coinsPaid_ = 0;
};

}  // namespace app
