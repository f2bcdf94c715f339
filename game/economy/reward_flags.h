#pragma once
// Hand-over flags from a finished level to the main menu's reward panel: a level raises them when it
// ends, the reward panel polls them on its next frame, pays out once and lowers them. Their resets are
// registered with the level types, which write them.

class RewardPannel {
 public:
  static inline bool oneTimeUpdateBool = false;
};

class RewardPannelTesting {
 public:
  static inline bool a = false;
};

class BonusCoinPannelOpener {
 public:
  static inline bool bossKilled = false;
};
