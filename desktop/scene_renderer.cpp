#include "desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "desktop/gl_api.h"
#include "desktop/gl_program.h"
#include "desktop/model_cache.h"
#include "desktop/night_sky.h"
#include "desktop/scene_shaders.h"
#include "desktop/shadow_map.h"
#include "desktop/shapes.h"
#include "desktop/surface_textures.h"
#include "engine/fx/model_pose.h"
#include "engine/fx/renderer.h"
#include "engine/render/draw_list.h"

namespace desktop {
namespace {

// Point lights per frame (the nearest are not picked: muzzle flashes and lamps are few). The software
// renderer pays dearly for a loop of unknown length in the fragment shader, so the lit shader is built
// once for every count of point lights, 0 to the most, and for each kind of draw.
constexpr int kMaxPointLights = 4;
enum LitKind { kShape, kModel, kDissolvingModel, kLitKinds };
// Distance fog, in the horizon's colour: none up to the start, full at the end (or the far plane).
constexpr float kFogStart = 12;
constexpr float kFogEnd = 85;
// The night's light: a bluish sky above, a dim ground bounce below; the moonlight stands in for a
// scene without a directional light.
const engine::Vec3 kSkyAmbient{0.27f, 0.31f, 0.43f};
const engine::Vec3 kGroundAmbient{0.17f, 0.16f, 0.17f};
const engine::Vec3 kMoonlight{0.55f, 0.62f, 0.8f};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  float radius = 0;  // of the sphere about the origin that holds the mesh
};

GpuMesh upload(const Mesh& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ebo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  for (const MeshVertex& v : m.vertices) g.radius = std::max(g.radius, glm::length(glm::make_vec3(v.position)));
  return g;
}

void release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
}

// How the texture lies on a shape (see the lit vertex shader): repeating along the world with a scale,
// else once per face of a box or around a round shape.
int mapping(const engine::MeshDraw& m) {
  using S = engine::PrimitiveShape;
  if (m.texture == 0) return 0;
  if (m.textureScale > 0) return 1;
  return m.shape == S::Cylinder || m.shape == S::Capsule || m.shape == S::Sphere ? 3 : 2;
}

// The way a camera looks, from its view-projection matrix.
engine::Vec3 forwardOf(const engine::Mat4& viewProjection) {
  const engine::Mat4 inverse = glm::inverse(viewProjection);
  const engine::Vec4 n = inverse * engine::Vec4(0, 0, -1, 1), f = inverse * engine::Vec4(0, 0, 1, 1);
  const engine::Vec3 d = engine::Vec3(f) / f.w - engine::Vec3(n) / n.w;
  return glm::length(d) > 1e-6f ? glm::normalize(d) : engine::Vec3{0, 0, 1};
}

// The draw list's particles and ribbon vertices go to the GPU as they are.
static_assert(sizeof(engine::ParticleDraw) == 8 * sizeof(float) && sizeof(engine::RibbonVertex) == 7 * sizeof(float));

}  // namespace

struct SceneRenderer::Impl {
  struct Lit {
    GLuint program = 0;
    GLint viewProjection, model, shadowMatrix, color, unlit, mapping, textureScale, eye, sunDirection, sunColor,
        skyAmbient, groundAmbient, texture, shadowMap, pointPosition, pointColor, pointRange, fogColor, fog, skinned,
        joints, dissolve;
  };
  bool gles = false;
  Lit lit[kLitKinds][kMaxPointLights + 1];  // by kind and number of point lights
  std::unique_ptr<ModelCache> models;
  std::vector<engine::Mat4> joints;  // scratch: a skinned model's pose
  GLuint points = 0, ribbons = 0;
  GLuint ribbonVao = 0, ribbonVbo = 0;
  std::unique_ptr<NightSky> sky;
  GLint ribbonViewProjection = -1;
  std::array<GpuMesh, 7> meshes;  // by engine::PrimitiveShape
  GLuint pointVao = 0, pointVbo = 0;
  GLint pointViewProjection = -1, pixelsPerUnit = -1;
  bool shadows = true;
  std::unique_ptr<ShadowMap> shadow;  // cleared (shadowing nothing) while shadows are off
  std::unique_ptr<SurfaceTextures> textures;
  std::vector<uint32_t> order;        // scratch: a view's opaque shapes, near to far
  std::vector<ShadowCaster> casters;  // scratch: what casts into the shadow map
  RendererStats stats;

  ~Impl() {
    for (GpuMesh& m : meshes) {
      if (m.vao) release(m);
    }
    for (GLuint vao : {pointVao, ribbonVao}) {
      if (vao) glDeleteVertexArrays(1, &vao);
    }
    for (GLuint vbo : {pointVbo, ribbonVbo}) {
      if (vbo) glDeleteBuffers(1, &vbo);
    }
    for (const auto& kind : lit) {
      for (const Lit& l : kind) {
        if (l.program) glDeleteProgram(l.program);
      }
    }
    for (GLuint p : {points, ribbons}) {
      if (p) glDeleteProgram(p);
    }
  }

  void drawShadows(const engine::DrawList& list, const engine::Vec3& sunDirection);
  // With the programs of this frame's number of point lights.
  void drawModel(int lights, const engine::MeshDraw& it, const GpuModel& gm);
  void drawSky(const engine::CameraView& cam, int height, const engine::Vec3& sunDirection,
               const engine::Vec3& sunColor);
};

std::unique_ptr<SceneRenderer> SceneRenderer::create(const RendererSettings& settings, std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer);
  r->impl_ = std::make_unique<Impl>();
  Impl& g = *r->impl_;
  g.gles = settings.gles;
  for (int kind = 0; kind < kLitKinds; ++kind) {
    for (int lights = 0; lights <= kMaxPointLights; ++lights) {
      Impl::Lit& l = g.lit[kind][lights];
      std::string defines = "#define POINT_LIGHTS " + std::to_string(lights) + "\n";
      if (kind != kShape)
        defines += "#define MODEL\n#define MAX_JOINTS " + std::to_string(engine::kMaxModelJoints) + "\n";
      if (kind == kDissolvingModel) defines += "#define DISSOLVE\n";
      l.program = linkProgram(settings.gles, defines, shaders::kLitVertex, shaders::kLitFragment, error);
      if (!l.program) return nullptr;
      auto at = [&](const char* name) { return glGetUniformLocation(l.program, name); };
      l.viewProjection = at("uViewProjection");
      l.model = at("uModel");
      l.shadowMatrix = at("uShadowMatrix");
      l.color = at("uColor");
      l.unlit = at("uUnlit");
      l.mapping = at("uMapping");
      l.textureScale = at("uTextureScale");
      l.eye = at("uEye");
      l.sunDirection = at("uSunDirection");
      l.sunColor = at("uSunColor");
      l.skyAmbient = at("uSkyAmbient");
      l.groundAmbient = at("uGroundAmbient");
      l.texture = at("uTexture");
      l.shadowMap = at("uShadowMap");
      l.pointPosition = at("uPointPosition");
      l.pointColor = at("uPointColor");
      l.pointRange = at("uPointRange");
      l.fogColor = at("uFogColor");
      l.fog = at("uFog");
      l.skinned = at("uSkinned");
      l.joints = at("uJoints");
      l.dissolve = at("uDissolve");
      glUseProgram(l.program);
      glUniform1i(l.texture, 0);
      glUniform1i(l.shadowMap, 1);
    }
  }
  glUseProgram(0);
  g.points = linkProgram(settings.gles, "", shaders::kPointVertex, shaders::kPointFragment, error);
  if (!g.points) return nullptr;
  g.ribbons = linkProgram(settings.gles, "", shaders::kRibbonVertex, shaders::kRibbonFragment, error);
  if (!g.ribbons) return nullptr;
  g.sky = NightSky::create(settings.gles, error);
  if (!g.sky) return nullptr;
  g.ribbonViewProjection = glGetUniformLocation(g.ribbons, "uViewProjection");
  g.pointViewProjection = glGetUniformLocation(g.points, "uViewProjection");
  g.pixelsPerUnit = glGetUniformLocation(g.points, "uPixelsPerUnit");
  g.shadows = settings.shadows;
  g.shadow = ShadowMap::create(settings.gles, settings.shadowMapSize, error);
  if (!g.shadow) return nullptr;
  g.textures = std::make_unique<SurfaceTextures>(settings.contentDir);
  g.models = std::make_unique<ModelCache>(settings.contentDir);

  using S = engine::PrimitiveShape;
  g.meshes[static_cast<size_t>(S::Box)] = upload(boxMesh());
  g.meshes[static_cast<size_t>(S::Sphere)] = upload(sphereMesh());
  g.meshes[static_cast<size_t>(S::Capsule)] = upload(capsuleMesh());
  g.meshes[static_cast<size_t>(S::Cylinder)] = upload(cylinderMesh());
  g.meshes[static_cast<size_t>(S::Plane)] = upload(planeMesh());
  g.meshes[static_cast<size_t>(S::Quad)] = upload(quadMesh());

  glGenVertexArrays(1, &g.pointVao);
  glGenBuffers(1, &g.pointVbo);
  glBindVertexArray(g.pointVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.pointVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::ParticleDraw), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(engine::ParticleDraw),
                        reinterpret_cast<const void*>(offsetof(engine::ParticleDraw, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(engine::ParticleDraw),
                        reinterpret_cast<const void*>(offsetof(engine::ParticleDraw, size)));
  glGenVertexArrays(1, &g.ribbonVao);
  glGenBuffers(1, &g.ribbonVbo);
  glBindVertexArray(g.ribbonVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.ribbonVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(engine::RibbonVertex),
                        reinterpret_cast<const void*>(offsetof(engine::RibbonVertex, color)));
  glBindVertexArray(0);
  reportGlErrors("while setting up the scene renderer");
  return r;
}

SceneRenderer::~SceneRenderer() = default;

const RendererStats& SceneRenderer::stats() const { return impl_->stats; }

// What the first camera sees casts shadows, from the sun, over the ground around that camera.
void SceneRenderer::Impl::drawShadows(const engine::DrawList& list, const engine::Vec3& sunDirection) {
  const engine::CameraView& cam = list.cameras.front();
  casters.clear();
  for (uint32_t i : cam.opaque) {
    const engine::MeshDraw& it = list.meshes[i];
    if (it.unlit) continue;
    const float scale = std::max({glm::length(engine::Vec3(it.model[0])), glm::length(engine::Vec3(it.model[1])),
                                  glm::length(engine::Vec3(it.model[2]))});
    if (it.modelAsset) {
      // Models without a skin cast their shadow; skinned figures (zombies) carry a shadow of their own.
      const GpuModel* gm = models->find(*it.modelAsset);
      if (gm && !gm->data.skinned()) casters.push_back({gm->vao, gm->indexCount, it.model, gm->radius * scale});
      if (gm || it.shape == engine::PrimitiveShape::None) continue;
    }
    const GpuMesh& m = meshes[static_cast<size_t>(it.shape)];
    casters.push_back({m.vao, m.count, it.model, m.radius * scale});
  }
  const int drawn = shadow->draw(sunDirection, cam.eye, forwardOf(cam.viewProjection), casters);
  stats.draws += drawn;
  stats.shadowDraws = drawn;
}

void SceneRenderer::Impl::drawSky(const engine::CameraView& cam, int height, const engine::Vec3& sunDirection,
                                  const engine::Vec3& sunColor) {
  // The moon, opposite the light, in the light's hue.
  const float bright = std::max({sunColor.r, sunColor.g, sunColor.b, 1e-3f});
  stats.draws += sky->draw(cam, height, -sunDirection, sunColor / bright * 0.9f);
}

// A model in its pose, with one of the models' programs whose view uniforms are set.
void SceneRenderer::Impl::drawModel(int lights, const engine::MeshDraw& it, const GpuModel& gm) {
  const Lit& l = lit[it.dissolve > 0 ? kDissolvingModel : kModel][lights];
  glUseProgram(l.program);
  glUniformMatrix4fv(l.model, 1, GL_FALSE, glm::value_ptr(it.model));
  glUniform4f(l.color, it.color.r, it.color.g, it.color.b, it.color.a);
  glUniform1i(l.unlit, it.unlit ? 1 : 0);
  glUniform1f(l.dissolve, it.dissolve);
  glUniform1i(l.skinned, gm.data.skinned() ? 1 : 0);
  if (gm.data.skinned()) {
    const engine::ModelPose& p = it.pose;
    engine::poseJoints(
        gm.data, engine::poseRequest(gm.data, {p.clip, p.time, p.loop}, {p.from, p.fromTime, p.fromLoop}, p.blend),
        joints);
    glUniformMatrix4fv(l.joints, static_cast<GLsizei>(joints.size()), GL_FALSE, glm::value_ptr(joints[0]));
  }
  glBindVertexArray(gm.vao);
  glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats.draws;
  stats.triangles += gm.indexCount / 3;
}

void SceneRenderer::draw(const engine::DrawList& list) {
  Impl& g = *impl_;
  g.stats = {};
  if (list.cameras.empty()) {
    glViewport(0, 0, list.width, list.height);
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // Without a directional light the scene is lit by a default moonlight.
  const engine::Vec3 sunDirection = list.hasSun ? list.sunDirection : glm::normalize(engine::Vec3{0.3f, -1, 0.4f});
  const engine::Vec3 sunColor = list.hasSun ? list.sunColor : kMoonlight;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the world is left-handed (z forward); its view matrix mirrors it into GL's
  if (g.shadows) g.drawShadows(list, sunDirection);

  glViewport(0, 0, list.width, list.height);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (!g.gles) glEnable(GL_PROGRAM_POINT_SIZE);  // always on in OpenGL ES

  const size_t lights = std::min<size_t>(list.pointLights.size(), kMaxPointLights);
  float pointPosition[kMaxPointLights * 3] = {}, pointColor[kMaxPointLights * 3] = {}, pointRange[kMaxPointLights] = {};
  for (size_t i = 0; i < lights; ++i) {
    const engine::PointLightDraw& l = list.pointLights[i];
    std::copy_n(glm::value_ptr(l.position), 3, pointPosition + i * 3);
    std::copy_n(glm::value_ptr(l.color), 3, pointColor + i * 3);
    pointRange[i] = l.range;
  }
  if (!list.particles.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.pointVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.particles.size() * sizeof(engine::ParticleDraw)),
                 list.particles.data(), GL_STREAM_DRAW);
  }
  const std::vector<GLuint>& textures = g.textures->forFrame(list.textures);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, g.shadow->texture());
  glActiveTexture(GL_TEXTURE0);

  for (const engine::CameraView& cam : list.cameras) {
    const engine::Color bg = cam.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear((cam.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (cam.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));

    // The view's light goes to the shapes' program and to the models'.
    auto setView = [&](const Impl::Lit& u) {
      glUseProgram(u.program);
      glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
      glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(g.shadow->shadowMatrix()));
      glUniform3fv(u.eye, 1, glm::value_ptr(cam.eye));
      glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection));
      glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
      glUniform3fv(u.skyAmbient, 1, glm::value_ptr(kSkyAmbient));
      glUniform3fv(u.groundAmbient, 1, glm::value_ptr(kGroundAmbient));
      if (lights > 0) {
        const auto n = static_cast<GLsizei>(lights);
        glUniform3fv(u.pointPosition, n, pointPosition);
        glUniform3fv(u.pointColor, n, pointColor);
        glUniform1fv(u.pointRange, n, pointRange);
      }
      glUniform3f(u.fogColor, bg.r, bg.g, bg.b);
      glUniform2f(u.fog, kFogStart, 1 / std::max(std::min(kFogEnd, cam.farClip) - kFogStart, 1e-3f));
    };
    setView(g.lit[kModel][lights]);
    setView(g.lit[kDissolvingModel][lights]);
    const Impl::Lit& u = g.lit[kShape][lights];
    setView(u);

    auto drawMesh = [&](uint32_t index) {
      const engine::MeshDraw& it = list.meshes[index];
      if (it.modelAsset) {
        // A model whose file did not load is drawn as its renderer's shape, if it has one.
        if (const GpuModel* gm = g.models->find(*it.modelAsset)) {
          g.drawModel(static_cast<int>(lights), it, *gm);
          glUseProgram(u.program);
          return;
        }
        if (it.shape == engine::PrimitiveShape::None) return;
      }
      const GpuMesh& m = g.meshes[static_cast<size_t>(it.shape)];
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(it.model));
      glUniform4f(u.color, it.color.r, it.color.g, it.color.b, it.color.a);
      glUniform1i(u.unlit, it.unlit ? 1 : 0);
      glUniform1i(u.mapping, mapping(it));
      glUniform1f(u.textureScale, std::max(it.textureScale, 1e-3f));
      glBindTexture(GL_TEXTURE_2D, textures[it.texture < textures.size() ? it.texture : 0]);
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
      ++g.stats.draws;
      g.stats.triangles += m.count / 3;
    };
    // Opaque shapes first, near to far so that hidden pixels are not shaded, then the sky where nothing
    // was drawn, both without blending (which would read back every pixel they cover), then the
    // see-through shapes (far to near) blended, without writing depth.
    glDisable(GL_BLEND);
    g.order.assign(cam.opaque.begin(), cam.opaque.end());
    auto distance = [&](uint32_t i) {
      const engine::Vec3 d = engine::Vec3(list.meshes[i].model[3]) - cam.eye;
      return glm::dot(d, d);
    };
    std::stable_sort(g.order.begin(), g.order.end(), [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
    for (uint32_t i : g.order) drawMesh(i);
    if (cam.sky && cam.clearColor) {
      g.drawSky(cam, list.height, sunDirection, sunColor);
      glUseProgram(u.program);
    }
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (uint32_t i : cam.transparent) drawMesh(i);

    if (!cam.ribbons.empty()) {
      glDisable(GL_CULL_FACE);
      glUseProgram(g.ribbons);
      glUniformMatrix4fv(g.ribbonViewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
      glBindVertexArray(g.ribbonVao);
      glBindBuffer(GL_ARRAY_BUFFER, g.ribbonVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cam.ribbons.size() * sizeof(engine::RibbonVertex)),
                   cam.ribbons.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cam.ribbons.size()));
      ++g.stats.draws;
      glEnable(GL_CULL_FACE);
    }

    if (!cam.particles.empty()) {
      glUseProgram(g.points);
      glUniformMatrix4fv(g.pointViewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
      const float fovRadians = cam.fieldOfView * 3.14159265f / 180.0f;
      glUniform1f(g.pixelsPerUnit, static_cast<float>(list.height) / (2.0f * std::tan(fovRadians / 2)));
      glBindVertexArray(g.pointVao);
      for (const engine::ParticleRun& run : cam.particles) {
        glDrawArrays(GL_POINTS, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++g.stats.draws;
      }
    }
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  reportGlErrors("while drawing the scene");
}

}  // namespace desktop
