/*
 * Makes the gun framework's types known to the engine in a single call and adds the framework's
 * content check to the scene rules. It holds no state and defines no type itself; the field tables
 * stay beside each type, and this list only names the types.
 */
#include "game/gunframework/gunframework_types.h"

#include "engine/content/library.h"
#include "engine/core/builder.h"
#include "game/gunframework/ammo_box_interactable.h"
#include "game/gunframework/arrow_shot.h"
#include "game/gunframework/crosshair.h"
#include "game/gunframework/damage_object.h"
#include "game/gunframework/damage_zone.h"
#include "game/gunframework/damageable.h"
#include "game/gunframework/delayed_weapon.h"
#include "game/gunframework/destructible_object.h"
#include "game/gunframework/explosion_damage.h"
#include "game/gunframework/gun_bullet_spawn.h"
#include "game/gunframework/gun_content_rules.h"
#include "game/gunframework/gun_controller.h"
#include "game/gunframework/gun_controller_helper.h"
#include "game/gunframework/gun_controller_ui.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/gun_handler_listener.h"
#include "game/gunframework/gun_object.h"
#include "game/gunframework/gun_pickup.h"
#include "game/gunframework/hand_sway.h"
#include "game/gunframework/pooled_object.h"
#include "game/gunframework/scope_block_helper.h"
#include "game/gunframework/shot_helper.h"
#include "game/gunframework/shot_trail_helper.h"
#include "game/gunframework/target_damageable.h"

void registerGunframeworkTypes() {
  // GunObject comes before the structs it is built from: it holds a GunRecoil, which holds three
  // RecoilValue axes, and a GunAnimations. They are data inside the gun and not components, but
  // are registered in the same way.
  engine::registerType<GunObject>();
  engine::registerType<GunRecoil>();
  engine::registerType<RecoilValue>();
  engine::registerType<GunAnimations>();
  engine::registerType<GunHandler>();
  engine::registerType<GunHandlerListener>();
  engine::registerType<GunBulletSpawn>();
  engine::registerType<GunPickup>();
  engine::registerType<AmmoBoxInteractable>();
  engine::registerType<PooledObject>();
  engine::registerType<GunControllerHelper>();
  engine::registerType<ShotTrailHelper>();
  engine::registerType<ShotHelper>();
  engine::registerType<DamageObject>();
  engine::registerType<ExplosionDamage>();
  engine::registerType<Damageable>();
  engine::registerType<DamageZone>();
  engine::registerType<DestructibleObject>();
  engine::registerType<GunController>();
  engine::registerType<GunControllerUI>();
  engine::registerType<CrosshairController>();
  // CrosshairTessik has no include of its own name above, and neither have ScopeClearRange,
  // MinigunDelay and BowAndArrowDelay, so look for them in the headers of related types.
  engine::registerType<CrosshairTessik>();
  engine::registerType<HandSway>();
  engine::registerType<ScopeClearRange>();
  engine::registerType<ScopeBlockHelper>();
  engine::registerType<DelayedWeapon>();
  engine::registerType<MinigunDelay>();
  engine::registerType<BowAndArrowDelay>();
  engine::registerType<ArrowShot>();
  engine::registerType<TargetDamageable>();
  // The function is handed over, not called, so the check does not run at this point.
  engine::addSceneRule(checkGunContent);
}
