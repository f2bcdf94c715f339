#include "game/props/barrel.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"

GW_DEFINE_TYPE(Barrel) {
  t.field("health", &Barrel::health);
  t.field("fireParticle", &Barrel::fireParticle);
  t.field("barrelbool", &Barrel::barrelbool);
  t.field("MakeExplodable", &Barrel::MakeExplodable);
  t.method("Destroy", &Barrel::Destroy);
}

namespace {
// Health at or below which a barrel burns (50 damage taken from the default 400).
constexpr float kBurningHealth = 350;
constexpr float kFuseSeconds = 4;
}  // namespace

void Barrel::created() {
  // The fuse lives with the weapons, a layer above; it is found by its type's name.
  for (const auto& c : object().components()) {
    if (c->type() && c->type()->name == "Grenade") {
      grenade = c.get();
      break;
    }
  }
  barrel = this;
  Health_ = static_cast<float>(health);
}

void Barrel::TakeDamage(float amount) {
  Health_ -= amount;
  if (Health_ <= 0) lightFuse();
}

void Barrel::frame() {
  if (barrel && barrel->Health() <= kBurningHealth) {
    if (fireParticle) fireParticle->setActive(true);
    if (MakeExplodable) {
      if (!fuseRunning_) startRoutine(Fuse());
      engine::log::debug("damege 150 sai kam ho gaya");
    }
  }
  if (barrelbool) {
    if (fireParticle) fireParticle->setActive(true);
    if (!fuseRunning_) startRoutine(Fuse());
  }
}

void Barrel::deactivated() { fuseRunning_ = false; }

// One fuse at a time: the first one to burn down sets the explosion off, so a barrel that burns for
// several frames blows up 4 s after it caught fire.
engine::Routine Barrel::Fuse() {
  fuseRunning_ = true;
  co_await engine::seconds(kFuseSeconds);
  lightFuse();
}

void Barrel::lightFuse() {
  if (grenade) grenade->setEnabled(true);
}

void Barrel::Destroy() { engine::destroy(object()); }
