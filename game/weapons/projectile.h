#pragma once
// The launch trigger of the rocket launcher. Each time its object is switched on (the launcher's shot
// keeps it on for a moment) it launches one rocket: a copy of `projectilePrefab` at `barrelEnd`, given
// a force of 5000 along its forward direction once. However many frames the moment spans, one shot
// gives one rocket.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

class Projectile : public engine::Component {
 public:
  GW_REFLECT(Projectile);

  engine::Template* projectilePrefab = nullptr;
  engine::Ref<engine::Transform> barrelEnd;

  void activated() override;
  void frame() override;

 private:
  bool armed_ = false;
};
