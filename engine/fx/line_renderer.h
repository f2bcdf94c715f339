#pragma once
// Line renderers: a polyline the desktop draws, in world space or in the object's own space. Enabled =
// drawn. Widths come from `widthCurve` (over 0..1 along the line) when it has keys, else from
// `startWidth` to `endWidth`.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"

namespace engine {

class Material;

class LineRenderer : public Component {
 public:
  GW_REFLECT(LineRenderer);

  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Curve widthCurve;
  float widthMultiplier = 1;
  Color startColor = colors::white;
  Color endColor = colors::white;
  Material* material = nullptr;
  int numCapVertices = 0;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void setPositionCount(int count);
  // An index outside 0..positionCount()-1 logs an error and changes nothing.
  void setPosition(int index, const Vec3& position);
  Vec3 getPosition(int index) const;
  void setPositions(std::vector<Vec3> points) { positions = std::move(points); }

  std::vector<Vec3> worldPositions() const;
  float widthAt(float t) const;
  Color colorAt(float t) const { return lerp(startColor, endColor, t); }

  void activated() override;
  void deactivated() override;
};

}  // namespace engine
