/*
 * Reads, writes, blends and clears transforms for other code, keeping no state of its own. The
 * functions come in world and local variants, but scale is set locally in both. The Lerp functions
 * cover a fraction of the remaining way per call, so they have to be called every frame to arrive.
 */
#include "game/player/modular/transform_helper.h"

#include <vector>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/settings.h"

GW_DEFINE_TYPE(TransformData) {
  t.field("position", &TransformData::position);
  t.field("eulerAngles", &TransformData::eulerAngles);
  t.field("scale", &TransformData::scale);
}

// The snapshot is local, so SetLocalTransformData() is the one that restores it;
// SetTransformData() reads the same numbers as world position and rotation.
TransformData::TransformData(const engine::Transform& t)
    : position(t.localPosition()), eulerAngles(t.localEulerAngles()), scale(t.localScale()) {}

namespace TransformHelper {

void ResetTransform(engine::Transform& t) {
  t.setPosition(engine::vec3::zero);
  t.setRotation(engine::Quat{1, 0, 0, 0});
  // Under a scaled parent the object still shows the parent's scale.
  t.setLocalScale(engine::vec3::one);
}

void ResetLocalTransform(engine::Transform& t) {
  t.setLocalPosition(engine::vec3::zero);
  t.setLocalRotation(engine::Quat{1, 0, 0, 0});
  t.setLocalScale(engine::vec3::one);
}

void SetTransformData(engine::Transform& t, const TransformData& data) {
  t.setPosition(data.position);
  t.setRotation(engine::eulerToQuat(data.eulerAngles));
  t.setLocalScale(data.scale);
}

void SetLocalTransformData(engine::Transform& t, const TransformData& data) {
  t.setLocalPosition(data.position);
  t.setLocalRotation(engine::eulerToQuat(data.eulerAngles));
  t.setLocalScale(data.scale);
}

void DeleteAllChildren(engine::Transform& t) {
  // The children are copied first because destroying one changes the list being walked. Each
  // child's own descendants go before it, and `t` itself stays.
  std::vector<engine::SceneObject*> children;
  for (const auto& child : t.object().children()) children.push_back(child.get());
  for (engine::SceneObject* child : children) {
    DeleteAllChildren(child->transform());
    engine::destroyImmediate(*child);
  }
}

void ActivateAllChildren(engine::Transform& t, bool active) {
  // Sets direct children only; deeper objects keep their own setting.
  for (const auto& child : t.object().children()) child->setActive(active);
}

void ChangeLayers(engine::Transform& t, std::string_view layer) {
  t.object().setLayerOfDescendants(engine::layerFromName(layer));
}

void LerpTransform(engine::Transform& t, engine::Vec3 pos, float speed) {
  // At speed 5 and a frame of 0.02 s each call covers a tenth of the remaining distance, so the
  // motion slows as it nears the target. The clamp stops a long frame from overshooting.
  t.setPosition(engine::lerp(t.position(), pos, engine::clamp01(engine::deltaTime() * speed)));
}

void LerpTransform(engine::Transform& t, const TransformData& data, float speed) {
  const float f = engine::clamp01(engine::deltaTime() * speed);
  t.setPosition(engine::lerp(t.position(), data.position, f));
  // Rotations are blended as quaternions, which avoids the jump of Euler angles between 360 and 0.
  t.setRotation(engine::nlerp(t.rotation(), engine::eulerToQuat(data.eulerAngles), f));
  t.setLocalScale(engine::lerp(t.localScale(), data.scale, f));
}

void LerpLocalTransform(engine::Transform& t, const TransformData& data, float speed) {
  const float f = engine::clamp01(engine::deltaTime() * speed);
  t.setLocalPosition(engine::lerp(t.localPosition(), data.position, f));
  t.setLocalRotation(engine::nlerp(t.localRotation(), engine::eulerToQuat(data.eulerAngles), f));
  t.setLocalScale(engine::lerp(t.localScale(), data.scale, f));
}

}  // namespace TransformHelper
