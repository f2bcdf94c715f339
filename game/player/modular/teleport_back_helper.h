#pragma once
// A trigger volume (under the map, say) that puts the modular player back at `teleportTo` without a
// smear between the old and the new position. Anything else that falls in is left alone.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

class TeleportBackHelper : public engine::Component {
 public:
  GW_REFLECT(TeleportBackHelper);

  engine::Vec3 teleportTo{0, 0, 0};

  void triggerEntered(engine::Collider& other) override;
};
