#pragma once
// The HUD fire button of the sci-fi guns: holds TurretFire::x while a pointer is down on it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/ui/pointer.h"

class TurretFireIpointerHandler : public engine::Component, public engine::PointerHandler {
 public:
  GW_REFLECT(TurretFireIpointerHandler);

  void pointerDown(const engine::PointerEvent& e) override;
  void pointerUp(const engine::PointerEvent& e) override;
};
