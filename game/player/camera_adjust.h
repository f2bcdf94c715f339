#pragma once
// Eases one transform's local position towards an offset from the rest position it had when the
// adjuster was made. A plain object: its owner (the overlay adjuster) steps it every frame.
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

class CameraAdjust {
 public:
  GW_REFLECT(CameraAdjust);

  CameraAdjust() = default;
  explicit CameraAdjust(engine::Transform& t);

  engine::Ref<engine::Transform> camTrans;
  // The rest position: camTrans's local position at construction.
  engine::Vec3 localPos{0, 0, 0};

  // One easing step towards localPos + adjust, where adjust is a world direction turned into the space
  // of camTrans's parent.
  void UpdateAdjust(engine::Vec3 adjust, float adjustSpeed);
};
