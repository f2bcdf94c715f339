/*
 * Makes the weapon components and data assets known to the engine and connects two engine hooks to
 * game code. A single function does it all: it registers the types one by one, adds a reset action
 * for a static event, and installs the handler that turns engine damage into a call on the game's
 * damage interface. The handler and the reset action run later, when the engine calls them, not
 * during registration.
 */
#include "game/weapons/weapons_types.h"

#include "engine/core/builder.h"
#include "engine/core/statics.h"
#include "engine/packages/damage.h"
#include "game/core/idamageble.h"
#include "game/weapons/ammo.h"
#include "game/weapons/collimator.h"
#include "game/weapons/crosshair.h"
#include "game/weapons/damage_number_manager.h"
#include "game/weapons/destroy_explosion.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenade_slot.h"
#include "game/weapons/gun_controller.h"
#include "game/weapons/gun_description_asset.h"
#include "game/weapons/gundescription_display.h"
#include "game/weapons/gunfound.h"
#include "game/weapons/guns_activating.h"
#include "game/weapons/hand_grenade.h"
#include "game/weapons/helicopter_rocket.h"
#include "game/weapons/machine_gun_free.h"
#include "game/weapons/missile_button_launcher.h"
#include "game/weapons/missile_launcher.h"
#include "game/weapons/multi_rocket.h"
#include "game/weapons/multi_rocket_launch.h"
#include "game/weapons/pistol_special_relode.h"
#include "game/weapons/projectile.h"
#include "game/weapons/projectile_destoy.h"
#include "game/weapons/sci_fi_gun_asset.h"
#include "game/weapons/sci_fi_weapon_indicator.h"
#include "game/weapons/scope.h"
#include "game/weapons/shell_eject.h"
#include "game/weapons/shoulder_rocket_projectile.h"
#include "game/weapons/throw_grenade.h"
#include "game/weapons/thrower.h"
#include "game/weapons/turret_fire.h"
#include "game/weapons/turret_fire_ipointer_handler.h"
#include "game/weapons/weapon_selection.h"
#include "game/weapons/weapon_switching.h"

// A new weapon type needs its own line here as well as its header above, since the list is written
// out by hand and nothing in this function discovers types.
void registerWeaponsTypes() {
  engine::registerType<gunDesDataAsset>();
  engine::registerType<Gun_Controller>();
  engine::registerType<Ammo>();
  engine::registerType<GundescriptionDisplay>();
  engine::registerType<GrenadeSlot>();
  // Grenades, rockets and their launchers.
  engine::registerType<Grenade>();
  engine::registerType<ThrowGrenade>();
  engine::registerType<DestroyExplosion>();
  engine::registerType<HandGrenade>();
  engine::registerType<Thrower>();
  engine::registerType<Projectile>();
  engine::registerType<ProjectileDestoy>();
  engine::registerType<ShoulderRocketProjectile>();
  engine::registerType<HelicopterRocket>();
  engine::registerType<MultiRocket>();
  engine::registerType<MultiRocketLaunch>();
  engine::registerType<MissileButtonLauncher>();
  engine::registerType<MissileLauncher>();
  engine::registerType<DamageNumberManager>();
  // No header above bears this type's name; its declaration arrives through one of the others, so
  // check for it before dropping an include that seems unneeded.
  engine::registerType<DontSpawnNumbers>();
  // Aiming aids and the pistol refill.
  engine::registerType<spreading>();
  engine::registerType<Crosshair>();
  engine::registerType<Scope>();
  engine::registerType<Collimator>();
  engine::registerType<ShellEject>();
  engine::registerType<PistolSpecialRelode>();
  // Switching and the sci-fi guns.
  engine::registerType<WeaponSwitching>();
  engine::registerType<WeaponSelection>();
  engine::registerType<GunsActivating>();
  engine::registerType<Gunfound>();
  engine::registerType<machineGunFree>();
  engine::registerType<SciFiDataAsset>();
  engine::registerType<SciFiWeaponIndicator>();
  engine::registerType<TurretFire>();
  engine::registerType<TurretFireIpointerHandler>();
  // The event is a static member and so does not go away with the objects that subscribed to it;
  // removing its handlers on reset keeps old subscribers from being called afterwards.
  engine::statics::addReset([] { TurretFire::OnStopWeapon.removeAll(); });
  // The sci-fi effects' beams and bolts hurt what they strike through the game's damage interface.
  engine::setDamageHandler([](engine::SceneObject& target, float amount) {
    // A target without an Idamageble component is ignored. Otherwise the amount passes through
    // unchanged, so a hit of 25 becomes TakeDamage(25).
    if (Idamageble* damageable = target.getComponent<Idamageble>()) damageable->TakeDamage(amount);
  });
}
