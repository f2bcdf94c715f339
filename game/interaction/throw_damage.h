#pragma once
// On a thrown object (a bottle): once armed (CanDamage, set when it is thrown), the first contact with
// an enemy of the AI package deals DamageAmount to it, and the object is harmless from then on.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class ThrowDamage : public engine::Component {
 public:
  GW_REFLECT(ThrowDamage);

  int DamageAmount = 30;
  bool CanDamage = false;

  void contactBegan(const engine::Contact& contact) override;
};
