#pragma once
// The HUD button that refills the automatic pistol at once: a full magazine of 20 and a reserve of
// 500, then the reload clip plays and the weapon returns to idle 0.8 s later. It binds the weapon in the
// player's hands when it starts (the button is shown only while the pistol is in hand); with any other
// weapon bound the button does nothing.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

class Gun_Controller;

class PistolSpecialRelode : public engine::Component {
 public:
  GW_REFLECT(PistolSpecialRelode);

  engine::Ref<Gun_Controller> gun_Controller;

  void firstFrame() override;
  void relodeClicked();

 private:
  engine::Routine BackToIdle();
};
