#pragma once
// An arrow: a physical shot that reports its impact facing back along its own flight (the reverse of
// its forward axis) instead of along the surface it struck, so the impact probes straight along the
// arrow's path.
#include "engine/core/reflect.h"
#include "game/gunframework/shot_helper.h"

class ArrowShot : public ShotHelper {
 public:
  GW_REFLECT(ArrowShot);

 protected:
  engine::Vec3 impactFacing(const engine::Vec3& surfaceNormal) const override;
};
