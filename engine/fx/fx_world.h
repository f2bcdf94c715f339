#pragma once
// The effects service of a runtime: simulates the active particle systems and samples the trails in the
// systems phase, knows the active cameras, and keeps the per-renderer material instances.
#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Camera;
class Material;
class ParticleSystem;
class TrailRenderer;

class FxWorld : public Service {
 public:
  explicit FxWorld(Runtime& rt);
  ~FxWorld() override;

  // Active and enabled cameras, in the order they became active.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The same, in drawing order (increasing depth).
  std::vector<Camera*> camerasByDepth() const;

  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(TrailRenderer& t);
  void remove(TrailRenderer& t);
  void add(Camera& c);
  void remove(Camera& c);

  Material& keepMaterial(std::unique_ptr<Material> material);

 private:
  void update();

  Runtime& runtime_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<Camera*> cameras_;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace engine
