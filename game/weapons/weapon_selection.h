#pragma once
// Cycles the weapon in hand through the children of its own object with the input package's third
// action button, unless the fire button is held. The button is read as held, not as pressed this
// frame, so holding it advances one weapon per frame. The chosen child is activated; every other child
// is put away (a weapon through Gun_Controller::Deactivation, anything else simply deactivated).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class WeaponSelection : public engine::Component {
 public:
  GW_REFLECT(WeaponSelection);

  // Index of the chosen child; -1 until the first switch.
  int selectedWeapon = -1;
  // Cleared on the first switch.
  bool showUnarmed = true;
  // The fire button is held.
  bool keyIsPressed = false;

  void frame() override;

  // Applies selectedWeapon to the children.
  void SelectWeapon();
  // Applies the selection at once; nothing calls it, so the first selection waits for the first switch.
  void start();
};
