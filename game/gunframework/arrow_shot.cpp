/*
 * Ignores the surface normal: an arrow flying along +z reports (0, 0, -1) whatever the wall's
 * slope.
 */
#include "game/gunframework/arrow_shot.h"

#include "engine/core/builder.h"

GW_DEFINE_TYPE(ArrowShot) { t.base<ShotHelper>(); }

engine::Vec3 ArrowShot::impactFacing(const engine::Vec3&) const { return -transform().forward(); }
