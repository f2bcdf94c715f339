#pragma once
// The boss bonus panel ("Canvas" child 13): after a boss level, closing the reward panel opens it over
// the hidden main menu frame (child 1). Its Collect button pays 1000 coins once; the panel gives way
// to the main frame when the coin sounds are over, 1.8 s later.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

class BonusCoinPannelOpener : public engine::Component {
 public:
  GW_REFLECT(BonusCoinPannelOpener);

  // Opens the boss bonus panel; lowered when the bonus is collected.
  static inline engine::Static<bool> BonusCoinPannel{false};
  // Raised when a boss dies; lowered when the bonus is collected.
  static inline engine::Static<bool> bossKilled{false};

  engine::Ref<engine::SceneObject> pannelObject;

  void firstFrame() override;
  void frame() override;

  // Pays the bonus while it is pending; presses while the panel is closing pay nothing more.
  void bonusPannelDeactive();

 private:
  engine::Routine coinSounds();
};
