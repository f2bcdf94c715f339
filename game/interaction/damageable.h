#pragma once
// What the interaction package's things take damage through (door blocks). The amount is a signed
// change of health: callers pass negative values to hurt.

namespace Tessik {

class Damageable {
 public:
  virtual ~Damageable() = default;
  virtual void TakeDamage(float amount) = 0;
};

}  // namespace Tessik
