/*
 * Turns the distance to an obstacle into one value, pull, that is zero or negative and drives both
 * the overlay and the scopes. firstFrame must store the rest position before frame uses it, and
 * scopes is filled by GetScopes or AddCameraAdjust.
 */
#include "game/player/overlay_adjuster.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/physics/queries.h"

GW_DEFINE_TYPE(OverlayAdjuster) {
  t.field("adjustSpeed", &OverlayAdjuster::adjustSpeed);
  t.field("collisionLayer", &OverlayAdjuster::collisionLayer);
  t.field("checkRadius", &OverlayAdjuster::checkRadius);
  t.field("checkDis", &OverlayAdjuster::checkDis);
  t.field("localPos", &OverlayAdjuster::localPos);
  t.field("scopes", &OverlayAdjuster::scopes);
  t.method("GetScopes", &OverlayAdjuster::GetScopes);
}

void OverlayAdjuster::GetScopes() {
  // Entries added through AddCameraAdjust are dropped here too.
  scopes.clear();
  const engine::Camera* own = getComponent<engine::Camera>();
  for (engine::Camera* camera : object().getComponentsInChildren<engine::Camera>(true)) {
    if (camera != own) scopes.emplace_back(camera->transform());
  }
}

void OverlayAdjuster::AddCameraAdjust(engine::Transform& t) { scopes.emplace_back(t); }

void OverlayAdjuster::firstFrame() { localPos = transform().localPosition(); }

void OverlayAdjuster::frame() {
  engine::Transform& own = transform();
  const engine::Transform* parent = own.parent();
  // Probing from the rest position keeps the pull independent of the current one; from a
  // pulled-back overlay the wall would seem farther away and the pull would shrink.
  const engine::Vec3 origin = parent ? parent->transformPoint(localPos) : localPos;
  engine::RaycastHit hit;
  float pull = 0;
  if (engine::physics::sphereCast(origin, checkRadius, own.forward(), &hit, checkDis - checkRadius, collisionLayer)) {
    // A hit 0.75 m away with a reach of 1.25 gives -0.5: the overlay goes back by 0.5 and the
    // scopes get an offset of +0.5.
    pull = glm::distance(hit.point, origin) - checkDis;
  }
  const float f = engine::clamp01(engine::deltaTime() * adjustSpeed);
  own.setLocalPosition(engine::lerp(own.localPosition(), {localPos.x, localPos.y, localPos.z + pull}, f));
  const engine::Vec3 offset = parent ? parent->transformDirection({0, 0, -pull}) : engine::Vec3{0, 0, -pull};
  for (CameraAdjust& scope : scopes) scope.UpdateAdjust(offset, adjustSpeed);
}
