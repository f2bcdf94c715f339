#pragma once
// The reward panel of the main menu, shown after every level (won, lost or left through an end
// point). When it first opens it shows the banner and reveals its decorations one after the other.
// Every frame it turns the level score into stars and a star bonus (100, 200 and 300 points give one,
// two and three stars and a bonus of as many hundreds) and starts a pay-out: while the level's flag is
// raised, the next frame writes the score and the total (score plus bonus) on the panel and pays half
// the total into the coins. The pay-outs of the first two frames both pay, so the coins grow by twice
// the integer half of the total (the total itself when it is even).
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class RewardPannel : public engine::Component {
 public:
  GW_REFLECT(RewardPannel);

  // Raised by the level flow when a level ends; lowered once the coins are paid.
  static inline engine::Static<bool> oneTimeUpdateBool{false};
  // The last level's total earnings: score plus star bonus.
  static inline engine::Static<int> totalMoneyEarn{0};

  engine::Ref<engine::Text> totalMoneyEarnText;
  engine::Ref<engine::Text> starText;
  int starBonus = 0;
  engine::Ref<engine::Text> Scoretext;
  engine::Ref<engine::SceneObject> rewardPannelUI;

  void created() override;
  void frame() override;

 private:
  engine::Routine revealDecorations();
  engine::Routine payOut();
  // Activates the stars one after the other; with two stars the third is taken away again.
  engine::Routine revealStars(bool threeStars);
  void showStarBonus(int bonus);
  // Shows or hides a star (children 1 to 3) or a decoration (5 to 10) of "RewardPannel".
  void setPanelChild(size_t child, bool active);
};
