/*
 * Keeps the lists of drawable components sorted by their objects' instance ids and, in the systems
 * phase, first simulates the particle systems and then samples the trails at the same clock time.
 * Components come and go through the add and remove overloads, which join and leave call. The
 * lists do not own what they point to, so a component has to be removed before it is destroyed;
 * the materials are owned.
 */
#include "engine/fx/fx_world.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/material.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"

namespace engine {
namespace {
// Lists are kept in the order the components' objects were created (the scene's order for content
// loaded or copied from a template), so that an effect switched off and on again keeps its place in
// the drawing order.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return;
  const int id = item.object().instanceId();
  // upper_bound places an item after those with the same id, so components of one object stay in
  // the order they were added: with ids 3, 5, 5, 9 a new 5 goes in before the 9.
  list.insert(
      std::upper_bound(list.begin(), list.end(), id, [](int i, const T* c) { return i < c->object().instanceId(); }),
      &item);
}
}  // namespace

FxWorld::FxWorld(Runtime& rt) : runtime_(rt) {
  rt.addPhaseCallback(Phase::Systems, [this] { update(); });
}

FxWorld::~FxWorld() = default;

std::vector<Camera*> FxWorld::camerasByDepth() const {
  std::vector<Camera*> out = cameras_;
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void FxWorld::add(ParticleSystem& p) { addOnce(particles_, p); }
void FxWorld::remove(ParticleSystem& p) { std::erase(particles_, &p); }
void FxWorld::add(TrailRenderer& t) { addOnce(trails_, t); }
void FxWorld::remove(TrailRenderer& t) { std::erase(trails_, &t); }
void FxWorld::add(Camera& c) { addOnce(cameras_, c); }
void FxWorld::remove(Camera& c) { std::erase(cameras_, &c); }
void FxWorld::add(Renderer& r) { addOnce(renderers_, r); }
void FxWorld::remove(Renderer& r) { std::erase(renderers_, &r); }
void FxWorld::add(Light& l) { addOnce(lights_, l); }
void FxWorld::remove(Light& l) { std::erase(lights_, &l); }
void FxWorld::add(LineRenderer& l) { addOnce(lines_, l); }
void FxWorld::remove(LineRenderer& l) { std::erase(lines_, &l); }

Material& FxWorld::keepMaterial(std::unique_ptr<Material> material) {
  // The vector holds pointers, so the returned reference stays valid when it grows.
  materials_.push_back(std::move(material));
  return *materials_.back();
}

void FxWorld::update() {
  const Clock& clock = runtime_.clock();
  for (ParticleSystem* p : particles_) p->simulate(clock.time, clock.deltaTime);
  for (TrailRenderer* t : trails_) t->sample(clock.time);
}

}  // namespace engine
