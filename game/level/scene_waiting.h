#pragma once
// The start-up scene: 6 s (scaled) after its first frame it opens the title screen "Main".
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class sceneWaiting : public engine::Component {
 public:
  GW_REFLECT(sceneWaiting);

  void firstFrame() override;

 private:
  engine::Routine OpenMainAfterWait();
};
