#pragma once
// Trail renderers: the path the object left behind over the last `time` seconds (scaled), sampled in
// the systems phase whenever it has moved `minVertexDistance` while `emitting`. clear() forgets it (a
// pooled tracer that jumps to a new start).
#include <deque>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class FxWorld;
class Material;

struct TrailPoint {
  Vec3 position{0, 0, 0};
  double time = 0;  // game time when it was laid
};

class TrailRenderer : public Component {
 public:
  GW_REFLECT(TrailRenderer);

  float time = 5;
  float minVertexDistance = 0.1f;
  bool emitting = true;
  float startWidth = 0.1f;
  float endWidth = 0;
  Color startColor = colors::white;
  Color endColor{1, 1, 1, 0};
  Material* material = nullptr;

  void clear() { points_.clear(); }
  const std::deque<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }

  void activated() override;
  void deactivated() override;

 private:
  friend class FxWorld;
  void sample(double now);

  std::deque<TrailPoint> points_;
};

}  // namespace engine
