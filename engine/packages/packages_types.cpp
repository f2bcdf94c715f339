/*
 * Registers the packages' component types in one call; SciFiStrike is not registered here, as it
 * only serves as the base of beams and bolts.
 */
#include "engine/packages/packages_types.h"

#include "engine/core/builder.h"
#include "engine/packages/ai_agent.h"
#include "engine/packages/car_controller.h"
#include "engine/packages/damage_number.h"
#include "engine/packages/scifi_effects.h"

namespace engine {

void registerPackagesTypes() {
  registerType<AiAgent>();
  registerType<DamageNumber>();
  registerType<CarController>();
  registerType<SciFiEffects>();
  registerType<SciFiBeam>();
  registerType<SciFiBolt>();
}

}  // namespace engine
