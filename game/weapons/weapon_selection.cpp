/*
 * Steps an index through the object's children and applies it only when it has changed. Applying
 * it walks all the children, switching on the chosen one and putting the rest away.
 */
#include "game/weapons/weapon_selection.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "game/weapons/gun_controller.h"

GW_DEFINE_TYPE(WeaponSelection) {
  t.field("selectedWeapon", &WeaponSelection::selectedWeapon);
  t.field("showUnarmed", &WeaponSelection::showUnarmed);
  t.field("keyIsPressed", &WeaponSelection::keyIsPressed);
  t.method("SelectWeapon", &WeaponSelection::SelectWeapon);
  t.method("start", &WeaponSelection::start);
}

void WeaponSelection::start() { SelectWeapon(); }

void WeaponSelection::frame() {
  const engine::ControllerDevice& device = engine::Runtime::current().service<engine::Input>().activeDevice();
  keyIsPressed = device.action1.isPressed();
  const int previous = selectedWeapon;
  if (device.action3.isPressed() && !keyIsPressed) {
    showUnarmed = false;
    const int last = static_cast<int>(object().childCount()) - 1;
    // With three children the index runs -1, 0, 1, 2 and back to 0. With a single child it stays
    // at 0 after the first step, so nothing is applied again.
    selectedWeapon = selectedWeapon < last ? selectedWeapon + 1 : 0;
  }
  if (selectedWeapon != previous) SelectWeapon();
}

void WeaponSelection::SelectWeapon() {
  int i = 0;
  for (const auto& child : object().children()) {
    // The increment sits in the first test so that it runs for every child, whichever branch
    // follows.
    if (i++ == selectedWeapon) {
      child->setActive(true);
    } else if (Gun_Controller* weapon = child->getComponent<Gun_Controller>()) {
      weapon->Deactivation();
    } else {
      // A child that is not a weapon (a sci-fi gun, a prop) has nothing to put away.
      child->setActive(false);
    }
  }
}
