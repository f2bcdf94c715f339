/*
 * Aims and fires the player's rocket pairs. UpdateTarget picks the target on a timer; frame()
 * updates the HUD flag and the stock flag, runs the countdown and answers `attack` by launching
 * one rocket and starting a routine for the second. The stock is reached through the HUD's
 * MultiRocket component, so settings() gives null without it and no rockets are counted.
 */
#include "game/weapons/multi_rocket_launch.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "game/core/player_settings_asset.h"
#include "game/weapons/launcher_target.h"
#include "game/weapons/multi_rocket.h"

GW_DEFINE_TYPE(MultiRocketLaunch) {
  t.field("attack", &MultiRocketLaunch::attack);
  t.field("target", &MultiRocketLaunch::target);
  t.field("range", &MultiRocketLaunch::range);
  t.field("fireRate", &MultiRocketLaunch::fireRate);
  t.field("fireCountdown", &MultiRocketLaunch::fireCountdown);
  t.field("enemyTag", &MultiRocketLaunch::enemyTag);
  t.field("partToRotate", &MultiRocketLaunch::partToRotate);
  t.field("MultiRocketPrefab", &MultiRocketLaunch::MultiRocketPrefab);
  t.field("firePoint", &MultiRocketLaunch::firePoint);
  t.method("UpdateTarget", &MultiRocketLaunch::UpdateTarget);
  t.method("Shoot", &MultiRocketLaunch::Shoot);
}

namespace {
constexpr float kSecondRocketDelay = 0.6f;
}

void MultiRocketLaunch::firstFrame() {
  if (engine::SceneObject* hud = engine::findObject("Hud Canvas")) multiRocket = hud->getComponent<MultiRocket>();
  invokeRepeating("UpdateTarget", 0, 0.5f);
}

// Read afresh on each call, so a settings asset assigned later is picked up.
PlayerSettingsDataAssets* MultiRocketLaunch::settings() const {
  return multiRocket ? multiRocket->playerObject : nullptr;
}

void MultiRocketLaunch::UpdateTarget() { target = nearestTarget(transform().position(), enemyTag, range); }

void MultiRocketLaunch::frame() {
  PlayerSettingsDataAssets* stock = settings();
  // Lowered first and raised again only past the target test, so the button goes dead when the
  // target is lost.
  if (multiRocket) multiRocket->xbool = false;
  // The button's flag follows the stock both ways, so rockets bought after the stock ran out can be
  // fired again.
  if (stock) stock->HaveMultirocketBool = stock->MultiRockets > 0;
  if (!target) return;
  if (multiRocket) multiRocket->xbool = true;
  if (fireCountdown <= 0) {
    if (attack) {
      Shoot();
      attack = false;
      // Drops the flag for the frame of the shot; the next frame raises it again if the target
      // remains.
      if (multiRocket) multiRocket->xbool = false;
      startRoutine(SecondRocket());
      if (stock) stock->MultiRockets -= 1;
    }
    // With fireRate 0.5 the period is 1 / 0.5 = 2 s, and it restarts even when nothing was
    // requested.
    fireCountdown = 1 / fireRate;
  }
  fireCountdown -= engine::deltaTime();
}

// Runs beside frame(), so the second rocket ignores the countdown and `attack`.
engine::Routine MultiRocketLaunch::SecondRocket() {
  co_await engine::seconds(kSecondRocketDelay);
  Shoot();
}

// Reads `target` at the moment of launch: the second rocket may chase a newer target than the
// first, or fly straight on if there is none by then.
void MultiRocketLaunch::Shoot() {
  if (MultiRocketPrefab && firePoint) launchHomingRocket(*MultiRocketPrefab, *firePoint, target, object());
}
