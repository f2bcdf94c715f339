// The world half of a draw list: what is lit and drawn, and what each camera sees of it.
#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/fx/fx_world.h"
#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"
#include "engine/render/internal/builders.h"

namespace engine::render_internal {
namespace {

// Lights in the effects service's order: the first directional one is the sun, the others light by
// their position and range.
void gatherLights(const FxWorld& fx, DrawList& out) {
  out.hasSun = false;
  out.pointLights.clear();
  for (const Light* l : fx.lights()) {
    const Vec3 color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    if (l->type == LightType::Directional) {
      if (out.hasSun) continue;
      out.hasSun = true;
      out.sunDirection = glm::normalize(l->transform().forward());
      out.sunColor = color;
    } else {
      out.pointLights.push_back({l->transform().position(), color, std::max(0.01f, l->range)});
    }
  }
}

// The texture's number in the list's texture names (1 on), added when new; 0 for none.
uint16_t textureNumber(const std::string& name, DrawList& out) {
  if (name.empty()) return 0;
  const auto it = std::find(out.textures.begin(), out.textures.end(), name);
  if (it != out.textures.end()) return static_cast<uint16_t>(it - out.textures.begin() + 1);
  out.textures.push_back(name);
  return static_cast<uint16_t>(out.textures.size());
}

// How long a body takes to fall once its animation controller is switched off (at its death): the
// model's "Fall" clip is stretched over this time, then holds its last pose.
constexpr float kFallSeconds = 1.0f;
// The fall starts from the pose the controller stopped in, blended out over this time.
constexpr float kFallBlendSeconds = 0.15f;

// What a model's nearest animation controller shows; when the controller is switched off, the fall.
ModelPose modelPose(const Renderer& r) {
  ModelPose pose;
  const AnimationController* anim = r.object().getComponentInParent<AnimationController>();
  if (!anim) return pose;
  const AnimationController::Showing shows = anim->showing();
  if (anim->enabled()) {
    if (shows.state) pose.clip = *shows.state;
    pose.time = shows.normalizedTime;
    pose.loop = shows.loop;
    if (shows.previous) pose.from = *shows.previous;
    pose.fromTime = shows.previousNormalizedTime;
    pose.fromLoop = shows.previousLoop;
    pose.blend = shows.blend;
    return pose;
  }
  const float since = std::max(0.0f, gameTime() - anim->stoppedAt());
  pose.clip = "Fall";
  pose.time = since / kFallSeconds;
  if (shows.state) pose.from = *shows.state;
  pose.fromTime = shows.normalizedTime;
  pose.fromLoop = shows.loop;
  pose.blend = std::min(1.0f, since / kFallBlendSeconds);
  return pose;
}

void gatherMeshes(const FxWorld& fx, DrawList& out, WorldScratch& s) {
  out.meshes.clear();
  out.textures.clear();
  s.meshLayers.clear();
  for (const Renderer* r : fx.renderers()) {
    if (r->shape == PrimitiveShape::None && !r->model) continue;
    Color c = r->drawColor();
    const float dissolve = std::clamp(r->floatProperty("_DissolveAmount", 0), 0.0f, 1.0f);
    const Material* m = r->material;
    const bool unlit = m && m->shader == "Unlit";
    const uint16_t texture = m ? textureNumber(m->texture, out) : 0;
    MeshDraw draw{r->shape, unlit, texture, m ? m->textureScale : 0, c, r->transform().localToWorld()};
    if (r->model) {
      // A model dissolves in a pattern; a shape fades out as its dissolve amount grows.
      if (dissolve >= 1 || c.a <= 0.003f) continue;
      draw.modelAsset = r->model;
      draw.dissolve = dissolve;
      draw.pose = modelPose(*r);
    } else {
      draw.color.a *= 1.0f - dissolve;
      if (draw.color.a <= 0.003f) continue;
    }
    out.meshes.push_back(draw);
    s.meshLayers.push_back(r->object().layer());
  }
}

void gatherParticles(const FxWorld& fx, DrawList& out, WorldScratch& s) {
  out.particles.clear();
  s.runs.clear();
  s.runLayers.clear();
  for (const ParticleSystem* ps : fx.particleSystems()) {
    if (ps->particles().empty()) continue;
    s.runs.push_back({static_cast<uint32_t>(out.particles.size()), static_cast<uint32_t>(ps->particles().size())});
    s.runLayers.push_back(ps->object().layer());
    for (const Particle& p : ps->particles()) {
      const float fade = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 1;
      out.particles.push_back({p.position, {p.color.r, p.color.g, p.color.b, p.color.a * fade}, p.size});
    }
  }
}

Polyline& nextPolyline(WorldScratch& s, int layer) {
  if (s.polylineCount == s.polylines.size()) s.polylines.emplace_back();
  Polyline& pl = s.polylines[s.polylineCount++];
  pl.layer = layer;
  pl.points.clear();
  pl.widths.clear();
  pl.colors.clear();
  return pl;
}

// Line and trail renderers as polylines with a width and colour per point.
void gatherPolylines(const FxWorld& fx, WorldScratch& s) {
  s.polylineCount = 0;
  for (const LineRenderer* lr : fx.lines()) {
    if (lr->positionCount() < 2) continue;
    Polyline& pl = nextPolyline(s, lr->object().layer());
    pl.points = lr->worldPositions();
    const size_t n = pl.points.size();
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      pl.widths.push_back(lr->widthAt(t));
      pl.colors.push_back(lr->colorAt(t));
    }
  }
  for (const TrailRenderer* tr : fx.trails()) {
    if (tr->positionCount() < 2) continue;
    Polyline& pl = nextPolyline(s, tr->object().layer());
    const size_t n = tr->points().size();
    for (size_t i = 0; i < n; ++i) {
      // The newest point is the last one laid; the trail thins and fades towards its oldest end.
      const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
      pl.points.push_back(tr->points()[i].position);
      pl.widths.push_back(tr->startWidth + (tr->endWidth - tr->startWidth) * t);
      pl.colors.push_back(lerp(tr->startColor, tr->endColor, t));
    }
  }
}

// Lines face the camera: each segment is a quad as wide as the line there.
void ribbons(const WorldScratch& s, const Camera& cam, CameraView& view) {
  for (size_t p = 0; p < s.polylineCount; ++p) {
    const Polyline& pl = s.polylines[p];
    if (!cam.cullingMask.contains(pl.layer)) continue;
    for (size_t i = 0; i + 1 < pl.points.size(); ++i) {
      const Vec3 a = pl.points[i], b = pl.points[i + 1];
      Vec3 side = glm::cross(b - a, view.eye - a);
      const float len = glm::length(side);
      if (len < 1e-6f) continue;
      side /= len;
      const Vec3 sa = side * (pl.widths[i] * 0.5f), sb = side * (pl.widths[i + 1] * 0.5f);
      const Color ca = pl.colors[i], cb = pl.colors[i + 1];
      view.ribbons.insert(view.ribbons.end(),
                          {{a - sa, ca}, {a + sa, ca}, {b + sb, cb}, {a - sa, ca}, {b + sb, cb}, {b - sb, cb}});
    }
  }
}

void fillView(const DrawList& list, const WorldScratch& s, const Camera& cam, bool first, CameraView& view) {
  const float aspect = list.height > 0 ? static_cast<float>(list.width) / static_cast<float>(list.height) : 1;
  view.viewProjection = cam.projectionMatrix(aspect) * cam.viewMatrix();
  view.eye = cam.transform().position();
  view.background = cam.backgroundColor;
  view.clearColor = first || cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor;
  view.sky = cam.clearFlags == CameraClear::Skybox;
  view.clearDepth = first || cam.clearFlags != CameraClear::Nothing;
  view.fieldOfView = cam.fieldOfView;
  view.farClip = cam.farClip;

  // Opaque shapes in the effects service's order, then the see-through ones from far to near.
  view.opaque.clear();
  view.transparent.clear();
  for (size_t i = 0; i < list.meshes.size(); ++i) {
    if (!cam.cullingMask.contains(s.meshLayers[i])) continue;
    (list.meshes[i].color.a < 0.999f ? view.transparent : view.opaque).push_back(static_cast<uint32_t>(i));
  }
  auto distance = [&](uint32_t i) {
    const Vec3 d = Vec3(list.meshes[i].model[3]) - view.eye;
    return glm::dot(d, d);
  };
  std::stable_sort(view.transparent.begin(), view.transparent.end(),
                   [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });

  view.ribbons.clear();
  ribbons(s, cam, view);
  view.particles.clear();
  for (size_t i = 0; i < s.runs.size(); ++i) {
    if (cam.cullingMask.contains(s.runLayers[i])) view.particles.push_back(s.runs[i]);
  }
}

}  // namespace

void buildWorld(const FxWorld* fx, DrawList& out, WorldScratch& s) {
  const std::vector<Camera*> cameras = fx ? fx->camerasByDepth() : std::vector<Camera*>{};
  out.cameras.resize(cameras.size());
  if (cameras.empty()) {
    // Nothing sees the world: nothing of it is gathered.
    out.hasSun = false;
    out.pointLights.clear();
    out.meshes.clear();
    out.textures.clear();
    out.particles.clear();
    return;
  }
  gatherLights(*fx, out);
  gatherMeshes(*fx, out, s);
  gatherParticles(*fx, out, s);
  gatherPolylines(*fx, s);
  for (size_t i = 0; i < cameras.size(); ++i) fillView(out, s, *cameras[i], i == 0, out.cameras[i]);
}

}  // namespace engine::render_internal
