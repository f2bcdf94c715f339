#pragma once
// The start-up scene: 6 s (scaled) after its first frame it opens the title screen "Main".
#include "engine/reflect/reflect.h"
#include "engine/scene/component.h"
#include "engine/time/routine.h"

class sceneWaiting : public engine::Component {
 public:
  GW_REFLECT(sceneWaiting);

  void firstFrame() override;

 private:
  engine::Routine OpenMainAfterWait();
};
