#pragma once
// The throw trigger of the weapon in hand. Each time its object is switched on (the weapon's throw
// keeps it on for a moment) it throws one grenade: a copy of `grenade` at `startPoint`, pushed along
// its forward direction by `throwForce`. However many frames the moment spans, one throw gives one
// grenade.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

class ThrowGrenade : public engine::Component {
 public:
  GW_REFLECT(ThrowGrenade);

  engine::Template* grenade = nullptr;
  engine::Ref<engine::Transform> startPoint;
  float throwForce = 15;

  void activated() override;
  void frame() override;

 private:
  bool armed_ = false;
};
