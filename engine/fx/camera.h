#pragma once
// Cameras: state the desktop renders from, and the rays and projections the game asks of them.
// Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right; screen points are
// pixels with the origin at the bottom-left. The aspect ratio is the screen's (engine::screen()).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/math/math.h"

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

template <class E>
struct EnumNames;
template <>
struct EnumNames<CameraClear> {
  static std::vector<std::pair<std::string, int>> values();
};

class Camera : public Component {
 public:
  GW_REFLECT(Camera);

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;  // cameras draw in increasing depth; a later one draws over an earlier one
  LayerMask cullingMask = LayerMask::everything();
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  // The camera on the active object tagged "MainCamera" (the first enabled one), or null.
  static Camera* main();

  float aspect() const;
  // A ray from the near plane through a viewport point (z is ignored).
  Ray viewportPointToRay(const Vec3& viewportPoint) const;
  Ray screenPointToRay(const Vec3& screenPoint) const;
  // x, y in viewport units (or pixels); z = distance in front of the camera along its forward axis.
  Vec3 worldToViewportPoint(const Vec3& world) const;
  Vec3 worldToScreenPoint(const Vec3& world) const;

  // OpenGL conventions (eye space looks down -z, clip depth -1..1) for the desktop's renderer.
  Mat4 projectionMatrix(float aspectRatio) const;
  Mat4 viewMatrix() const;

  void activated() override;
  void deactivated() override;
};

}  // namespace engine
