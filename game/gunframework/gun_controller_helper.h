#pragma once
// The pools of the gun controller's object: one pool of tracers, whose lines copy the look of the
// line renderer on this object (which itself stays hidden), and one pool per bullet template and per
// impact template, shared by every gun that uses the same template. Each carried gun gets providers
// of its pools when it is initialised; then the weapon overlay above, if any, collects the guns' scope
// cameras. Runs its first frame before the gun controller's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

class GunController;
class GunHandler;
class GunObject;
class ObjectPool;
class OverlayAdjuster;
class PooledObject;
class ShotTrailHelper;
namespace engine {
class LineRenderer;
class Template;
}  // namespace engine

class GunControllerHelper : public engine::Component {
 public:
  GW_REFLECT(GunControllerHelper);
  static constexpr int kExecutionOrder = -10;

  std::string trailLayer = "Overlay";
  std::vector<std::unique_ptr<ObjectPool>> bulletPools;
  std::vector<std::unique_ptr<ObjectPool>> impactPools;
  std::unique_ptr<ObjectPool> trailPool;
  engine::Ref<GunController> controller;
  engine::Ref<engine::LineRenderer> cloneSettings;
  engine::Ref<OverlayAdjuster> overlayAdjuster;  // the weapon overlay above, optional

  GunControllerHelper();
  ~GunControllerHelper() override;

  void firstFrame() override;
  // Readies a carried gun and hands it the providers of its bullet and impact pools.
  void InitializeGun(GunHandler& handler);
  // A tracer from the tracer pool; none before the first frame.
  ShotTrailHelper* getAvailableTrail();
  // The pool of `target` among `fromPool` (by template identity), created when missing.
  ObjectPool* getFromPool(engine::Template* target, std::vector<std::unique_ptr<ObjectPool>>& fromPool);
  ShotTrailHelper* createTrail();
};
