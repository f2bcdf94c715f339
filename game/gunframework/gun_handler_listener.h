#pragma once
// The events of one gun for the effects on its model (a spinning barrel, a bow string): shot, reload,
// put-away, take-out, and every frame the controller's wind-up timer.
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/reflect.h"

class GunObject;

// Raised every frame with the gun's wind-up timer (0 up to its fireDelay).
using DelayEvent = engine::EventList<float>;

class GunHandlerListener : public engine::Component {
 public:
  GW_REFLECT(GunHandlerListener);

  engine::EventList<> onShoot;
  engine::EventList<> onReload;
  engine::EventList<> onPutAway;
  engine::EventList<> onTakeOut;
  DelayEvent onDelay;
  GunObject* gun = nullptr;

  void Initialize(GunObject* g);
  // The gun's wind-up time; 0 without a gun.
  float getDelayTime() const;
};
