#pragma once
// The effects service of a runtime: simulates the active particle systems and samples the trails in the
// systems phase, and keeps the per-renderer material instances. It knows everything of this module that
// is drawn, for the render service to draw from: the components that are active and enabled, in the
// order their objects were created (for content loaded or copied from a template, the scene's order).
#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class Material;
class ParticleSystem;
class Renderer;
class TrailRenderer;

class FxWorld : public Service {
 public:
  explicit FxWorld(Runtime& rt);
  ~FxWorld() override;

  const std::vector<Camera*>& cameras() const { return cameras_; }
  // The same, in drawing order (increasing depth; equal depths in the order above).
  std::vector<Camera*> camerasByDepth() const;
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<TrailRenderer*>& trails() const { return trails_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  void add(ParticleSystem& p);
  void remove(ParticleSystem& p);
  void add(TrailRenderer& t);
  void remove(TrailRenderer& t);
  void add(Camera& c);
  void remove(Camera& c);
  void add(Renderer& r);
  void remove(Renderer& r);
  void add(Light& l);
  void remove(Light& l);
  void add(LineRenderer& l);
  void remove(LineRenderer& l);

  Material& keepMaterial(std::unique_ptr<Material> material);

  // The activation hooks of this module's components: join the current runtime's effects service when
  // active and enabled, leave it when deactivated, disabled or destroyed.
  template <class T>
  static void join(T& component) {
    Runtime::current().service<FxWorld>().add(component);
  }
  template <class T>
  static void leave(T& component) {
    if (FxWorld* w = Runtime::current().findService<FxWorld>()) w->remove(component);
  }

 private:
  void update();

  Runtime& runtime_;
  std::vector<ParticleSystem*> particles_;
  std::vector<TrailRenderer*> trails_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lines_;
  std::vector<std::unique_ptr<Material>> materials_;
};

}  // namespace engine
