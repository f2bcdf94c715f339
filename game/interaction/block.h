#pragma once
// A breakable barricade block of a door. Damage is a signed change of health divided by 5 (a shot of
// the weapon in hand passes -100: 20 health; the look-and-fire loop -30: 6 health). At 0 or less the
// block leaves its door's list (the door is free once the list is empty), plays its break sound on the
// door's audio source and is destroyed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/interaction/damageable.h"

namespace engine {
class AudioClip;
}

namespace Tessik {

class GeneralInteractable;

class Block : public engine::Component, public Damageable {
 public:
  GW_REFLECT(Block);

  float Health = 75;
  // The door it barricades: the first door under the block's root object (the door also sets it).
  engine::Ref<GeneralInteractable> DoorRotation;
  engine::AudioClip* BreakSound = nullptr;

  void created() override;
  void TakeDamage(float amount) override;
  void DestroyBlock();
};

}  // namespace Tessik
