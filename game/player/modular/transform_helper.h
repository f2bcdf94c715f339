#pragma once
// A snapshot of a transform's local position, Euler angles and scale, and the static transform
// utilities the gun framework places guns and hand targets with.
#include <string_view>

#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

struct TransformData {
  GW_REFLECT(TransformData);

  engine::Vec3 position{0, 0, 0};
  engine::Vec3 eulerAngles{0, 0, 0};
  engine::Vec3 scale{1, 1, 1};

  TransformData() = default;
  // The local state of `t`.
  explicit TransformData(const engine::Transform& t);
};

namespace TransformHelper {
void ResetTransform(engine::Transform& t);
void ResetLocalTransform(engine::Transform& t);
void SetTransformData(engine::Transform& t, const TransformData& data);
void SetLocalTransformData(engine::Transform& t, const TransformData& data);
void DeleteAllChildren(engine::Transform& t);
void ActivateAllChildren(engine::Transform& t, bool active);
// Every descendant of `t` gets the named layer; `t` keeps its own.
void ChangeLayers(engine::Transform& t, std::string_view layer);
void LerpTransform(engine::Transform& t, engine::Vec3 pos, float speed);
void LerpTransform(engine::Transform& t, const TransformData& data, float speed);
void LerpLocalTransform(engine::Transform& t, const TransformData& data, float speed);
}  // namespace TransformHelper
