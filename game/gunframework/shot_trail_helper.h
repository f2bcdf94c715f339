#pragma once
// The tracer of a hit-scan shot: a two-point line from the muzzle to where the shot ended whose start
// runs towards the end at 50 units per second; it hides and goes back to its pool once the start has
// reached the end (at once when both coincide). For its first 0.1 s it is on the "Overlay" layer.
#include <array>

#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/gunframework/pooled_object.h"

namespace engine {
class LineRenderer;
}

class ShotTrailHelper : public PooledObject {
 public:
  GW_REFLECT(ShotTrailHelper);

  engine::Ref<engine::LineRenderer> render;
  engine::Vec3 shootDir{0, 0, 1};

  // Taken from the pool: hidden until given its two points.
  void Initialize() override;
  void Initialize(const std::array<engine::Vec3, 2>& pos);
  void frame() override;

 private:
  engine::Routine OverlayForAMoment();
};

// Puts the object (or, with `descendants`, every object below it) on the "Overlay" layer for 0.1 s,
// then on "Default".
engine::Routine ShowOnOverlayForAMoment(engine::SceneObject& object, bool descendants);
