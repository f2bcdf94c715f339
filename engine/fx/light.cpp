/*
 * Describes a light's fields to scene files and enters or removes the light in the effects service
 * as it is activated or deactivated; it computes no lighting itself.
 */
#include "engine/fx/light.h"

#include "engine/core/builder.h"
#include "engine/fx/fx_world.h"

namespace engine {

std::vector<std::pair<std::string, int>> EnumNames<LightType>::values() {
  return {{"Directional", 0}, {"Point", 1}, {"Spot", 2}};
}

GW_DEFINE_TYPE(Light) {
  t.field("type", &Light::type);
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("spotAngle", &Light::spotAngle);
}

void Light::activated() { FxWorld::join(*this); }
void Light::deactivated() { FxWorld::leave(*this); }

}  // namespace engine
