#pragma once
// The level score: enemies add their score value when they die, the boss adds its own, and the reward
// panel of the main menu reads it. The component sits on the HUD's score text and shows it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class Text;
}

class ScoreManager : public engine::Component {
 public:
  GW_REFLECT(ScoreManager);

  static inline engine::Static<int> score{0};

  engine::Ref<engine::Text> text;

  // Each scene with a score display starts the score from 0.
  void created() override;
  void frame() override;
};
