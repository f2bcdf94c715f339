/*
 * Starts the removal routine once and keeps turning the object until it is gone.
 */
#include "game/props/destroy.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/random.h"

GW_DEFINE_TYPE(Destroy) { t.field("lifetime", &Destroy::lifetime); }

void Destroy::firstFrame() { startRoutine(Remove()); }

void Destroy::frame() {
  const engine::Vec3 spin{static_cast<float>(engine::random::rangeInclusive(0, 41)),
                          static_cast<float>(engine::random::rangeInclusive(0, 45)),
                          static_cast<float>(engine::random::rangeInclusive(0, 21))};
  // Multiplying on the right turns the object about its own axes, on top of earlier turns.
  transform().setRotation(transform().rotation() * engine::eulerToQuat(spin));
}

engine::Routine Destroy::Remove() {
  co_await engine::seconds(lifetime);
  // By default 2 s waited plus this 2 s delay, 4 s in all.
  engine::destroy(object(), lifetime);
}
