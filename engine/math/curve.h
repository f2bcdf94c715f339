#pragma once
// Keyframed animation curves: cubic Hermite between keys, clamped to the first and last key outside.
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  static Curve linear(float t0, float v0, float t1, float v1);
  static Curve constant(float value);

  float evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  std::vector<Keyframe>& keys() { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
