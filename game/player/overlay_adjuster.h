#pragma once
// Keeps the weapon overlay (the gun drawn in front of the camera) out of walls. Each frame a sphere is
// swept forward from the overlay's rest position; when geometry is nearer than `checkDis`, the overlay
// eases back along its parent's forward axis by the missing distance, and every scope camera inside it
// eases forward by the same amount, so that what a scope shows stays where it was. With nothing in
// reach both glide back to rest. The overlay's own camera, if it has one, is not a scope.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"
#include "game/player/camera_adjust.h"

namespace engine {
class Transform;
}

class OverlayAdjuster : public engine::Component {
 public:
  GW_REFLECT(OverlayAdjuster);

  float adjustSpeed = 12;            // blend rate per second
  engine::LayerMask collisionLayer;  // what counts as an obstacle
  float checkRadius = 0.125f;        // probe sphere radius, metres
  float checkDis = 1.25f;            // probe reach, metres
  engine::Vec3 localPos{0, 0, 0};    // the rest position: the local position on the first frame
  std::vector<CameraAdjust> scopes;

  // Rebuilds `scopes` from every camera among the overlay's children, the overlay's own excepted.
  void GetScopes();
  void AddCameraAdjust(engine::Transform& t);

  void firstFrame() override;
  void frame() override;
};
