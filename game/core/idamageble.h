#pragma once
// The one damage entry point shared by everything the player's own weapons can hurt.

class Idamageble {
 public:
  virtual ~Idamageble() = default;
  // The read-write health property.
  virtual float Health() const = 0;
  virtual void SetHealth(float value) = 0;
  virtual void TakeDamage(float amount) = 0;
};
