/*
 * Converts between world, viewport and screen coordinates for a perspective camera and supplies
 * the matrices to render with. Both directions work in the camera's own frame, z forward, and
 * scale by the tangent of half the vertical field of view; the screen variants wrap the viewport
 * ones with the pixel size. Activation enters the camera in the effects service, but main()
 * searches the scene by tag and does not depend on that.
 */
#include "engine/fx/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/builder.h"
#include "engine/core/lookup.h"
#include "engine/fx/fx_world.h"
#include "engine/fx/screen.h"

namespace engine {

// The integers match the enumerators' positions in CameraClear, so the two lists have to change
// together.
std::vector<std::pair<std::string, int>> EnumNames<CameraClear>::values() {
  return {{"Skybox", 0}, {"SolidColor", 1}, {"DepthOnly", 2}, {"Nothing", 3}};
}

GW_DEFINE_TYPE(Camera) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("depth", &Camera::depth);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main() {
  // Found through the scene rather than the cameras already activated, so that a component created
  // in the same batch as the camera (a scene load, a template copy) finds it in its creation hook.
  for (SceneObject* o : findAllWithTag("MainCamera"))
    if (Camera* c = o->getComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

void Camera::activated() { FxWorld::join(*this); }
void Camera::deactivated() { FxWorld::leave(*this); }

float Camera::aspect() const { return screen().aspect(); }

namespace {
float tanHalfFov(float degrees) { return std::tan(glm::radians(degrees) * 0.5f); }
}  // namespace

Ray Camera::viewportPointToRay(const Vec3& v) const {
  const float th = tanHalfFov(fieldOfView);
  // At 90 degrees th is 1, so with aspect 2 and near 0.3 the viewport point (1, 0.5) becomes (0.6,
  // 0, 0.3), on the right edge of the near plane. nearClip has to be above 0, or the offset has no
  // direction to normalise.
  const Vec3 local{(2 * v.x - 1) * th * aspect() * nearClip, (2 * v.y - 1) * th * nearClip, nearClip};
  const Transform& t = transform();
  const Vec3 offset = t.rotation() * local;
  return {t.position() + offset, glm::normalize(offset)};
}

Ray Camera::screenPointToRay(const Vec3& p) const {
  const Screen& s = screen();
  return viewportPointToRay({p.x / static_cast<float>(s.width), p.y / static_cast<float>(s.height), p.z});
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
  const Transform& t = transform();
  const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  const float th = tanHalfFov(fieldOfView);
  // A point in the camera's own plane has no projection, so the centre is returned instead of
  // dividing by almost zero.
  if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
  // Behind the camera z is negative, which also mirrors x and y about the centre: check the sign
  // of z before using them.
  const float x = local.x / (local.z * th * aspect());
  const float y = local.y / (local.z * th);
  return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
  const Vec3 v = worldToViewportPoint(world);
  const Screen& s = screen();
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Mat4 Camera::projectionMatrix(float aspectRatio) const {
  return glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
}

Mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // The camera's own frame without scale, then z flipped: forward (+z) becomes the eye's -z.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

}  // namespace engine
