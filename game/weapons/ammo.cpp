/*
 * Refills the weapon found below the player object when the player touches the pickup. The
 * weapon's tag selects the new reserve, then gunRelodeAnimation() sets the reload flags and
 * destroys the pickup. The early returns, such as the one for a weapon without a table entry,
 * leave the pickup in place.
 */
#include "game/weapons/ammo.h"

#include <string_view>
#include <utility>

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/weapons/gun_controller.h"

GW_DEFINE_TYPE(Ammo) {
  t.field("Player", &Ammo::Player);
  t.field("gun_Controller", &Ammo::gun_Controller);
  t.method("gunRelodeAnimation", &Ammo::gunRelodeAnimation);
}

namespace {

// The reserve a pickup gives, by the tag of the weapon in hand.
int reserveFor(std::string_view weaponTag) {
  static constexpr std::pair<std::string_view, int> kTable[] = {
      {"MachineGun", 500}, {"Assault", 400}, {"AutomaticPistol", 800},
      {"ShotGun", 150},    {"Sniper", 200},  {"SubMachineGun", 200},
  };
  for (const auto& [tag, amount] : kTable)
    if (tag == weaponTag) return amount;
  // A negative amount marks a tag without an entry; the caller tests for it before touching the
  // weapon.
  return -1;
}

}  // namespace

void Ammo::triggerEntered(engine::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  Player = engine::findWithTag("Player");
  if (!Player) return;
  gun_Controller = Player->getComponentInChildren<Gun_Controller>();
  if (!gun_Controller) return;
  const int reserve = reserveFor(gun_Controller->object().tag());
  if (reserve < 0) {
    engine::log::debug("no GUN");
    return;
  }
  // The reserve is replaced, not added to: a "ShotGun" with 40 left goes to 150, not 190.
  gun_Controller->AmmoReserve = reserve;
  gunRelodeAnimation();
}

void Ammo::gunRelodeAnimation() {
  // This method can also be called by name before any weapon was found; the pickup is destroyed
  // even then.
  if (gun_Controller) {
    gun_Controller->isEmpty = false;
    gun_Controller->EmptyReload = false;
    gun_Controller->Reload = true;
  }
  engine::destroy(object());
}
