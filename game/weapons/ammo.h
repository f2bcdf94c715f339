#pragma once
// An ammunition pickup: the player touching it sets the weapon in hand's reserve by the weapon's kind
// and makes it reload; the pickup is then removed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class Gun_Controller;

class Ammo : public engine::Component {
 public:
  GW_REFLECT(Ammo);

  engine::Ref<engine::SceneObject> Player;
  engine::Ref<Gun_Controller> gun_Controller;

  void triggerEntered(engine::Collider& other) override;
  void gunRelodeAnimation();
};
