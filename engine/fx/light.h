#pragma once
// Lights: state the desktop reads. Enabled = lit.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

template <class E>
struct EnumNames;
template <>
struct EnumNames<LightType> {
  static std::vector<std::pair<std::string, int>> values();
};

class Light : public Component {
 public:
  GW_REFLECT(Light);

  LightType type = LightType::Point;
  Color color = colors::white;
  float intensity = 1;
  float range = 10;      // point and spot lights
  float spotAngle = 30;  // full cone angle in degrees

  void activated() override;
  void deactivated() override;
};

}  // namespace engine
