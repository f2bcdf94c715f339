#include "desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "desktop/gl_api.h"
#include "desktop/shapes.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"

namespace desktop {
namespace {

// Point lights per frame (the nearest are not picked: muzzle flashes and lamps are few). The software
// renderer pays dearly for a loop of unknown length in the fragment shader, so the lit shader is built
// once for every count of point lights, 0 to the most.
constexpr int kMaxPointLights = 4;
// Distance fog, in the camera's background colour: none up to the start, full at the end.
constexpr float kFogStart = 30;
constexpr float kFogEnd = 110;

// The sunlight is worked out per vertex (the shapes' faces are flat or smooth and small), the point
// lights and the fog per pixel.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform int uUnlit;
uniform vec3 uSunDirection;  // where the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLight;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(uModel) * aNormal);
  vLight = uUnlit != 0 ? vec3(1.0) : uAmbient + uSunColor * max(dot(vNormal, -uSunDirection), 0.0);
  gl_Position = uViewProjection * world;
}
)";

// Prefixed with "#version 330 core" and "#define POINT_LIGHTS n".
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLight;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uEye;
#if POINT_LIGHTS > 0
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
out vec4 fragColor;
void main() {
  vec3 light = vLight;
#if POINT_LIGHTS > 0
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
  }
#endif
  float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(uColor.rgb * light, uFogColor, f), uColor.a);
}
)";

const char* kPointVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform mat4 uViewProjection;
uniform float uPixelsPerUnit;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_PointSize = clamp(aSize * uPixelsPerUnit / max(gl_Position.w, 0.05), 1.0, 64.0);
  vColor = aColor;
}
)";

const char* kPointFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 p = gl_PointCoord * 2.0 - 1.0;
  float r = dot(p, p);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * 0.6));
}
)";

const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vColor = aColor;
}
)";

const char* kRibbonFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

GLuint compile(GLenum kind, const char* source, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link(const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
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
  return g;
}

void release(GpuMesh& g) {
  glDeleteVertexArrays(1, &g.vao);
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ebo);
}

struct PointVertex {
  float position[3];
  float color[4];
  float size;
};

struct RibbonVertex {
  float position[3];
  float color[4];
};

// A run of ribbon triangles of one object, for the cameras whose mask holds its layer.
// A renderer to draw this frame.
struct Item {
  const engine::Renderer* renderer;
  int layer;
  engine::Mat4 model;
  engine::Color color;
  bool unlit;
};

}  // namespace

struct SceneRenderer::Impl {
  struct Lit {
    GLuint program = 0;
    GLint viewProjection, model, color, unlit, eye, sunDirection, sunColor, ambient, pointPosition, pointColor,
        pointRange, fogColor, fog;
  };
  Lit lit[kMaxPointLights + 1];  // by the number of point lights
  GLuint points = 0, ribbons = 0;
  GLuint ribbonVao = 0, ribbonVbo = 0;
  GLint ribbonViewProjection = -1;
  struct Polyline {
    int layer;
    std::vector<engine::Vec3> points;
    std::vector<float> widths;
    std::vector<engine::Color> colors;
  };
  std::vector<Polyline> polylines;
  std::vector<RibbonVertex> ribbonData;
  std::array<GpuMesh, 7> meshes;  // by engine::PrimitiveShape
  GLuint pointVao = 0, pointVbo = 0;
  std::vector<PointVertex> pointData;
  struct PointRun {
    int layer;
    GLint first;
    GLsizei count;
  };
  std::vector<PointRun> pointRuns;  // one per particle system
  std::vector<Item> items;
  std::vector<const Item*> transparent;
  GLint pointViewProjection = -1, pixelsPerUnit = -1;

  ~Impl() {
    for (GpuMesh& m : meshes) {
      if (m.vao) release(m);
    }
    if (pointVao) glDeleteVertexArrays(1, &pointVao);
    if (pointVbo) glDeleteBuffers(1, &pointVbo);
    if (ribbonVao) glDeleteVertexArrays(1, &ribbonVao);
    if (ribbonVbo) glDeleteBuffers(1, &ribbonVbo);
    if (ribbons) glDeleteProgram(ribbons);
    for (const Lit& l : lit) {
      if (l.program) glDeleteProgram(l.program);
    }
    if (points) glDeleteProgram(points);
  }
};

std::unique_ptr<SceneRenderer> SceneRenderer::create(std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer);
  r->impl_ = std::make_unique<Impl>();
  Impl& g = *r->impl_;
  for (int variant = 0; variant <= kMaxPointLights; ++variant) {
    const std::string fragment =
        std::string("#version 330 core\n#define POINT_LIGHTS ") + std::to_string(variant) + kLitFragment;
    Impl::Lit& l = g.lit[variant];
    l.program = link(kLitVertex, fragment.c_str(), error);
    if (!l.program) return nullptr;
    auto at = [&](const char* name) { return glGetUniformLocation(l.program, name); };
    l.viewProjection = at("uViewProjection");
    l.model = at("uModel");
    l.color = at("uColor");
    l.unlit = at("uUnlit");
    l.eye = at("uEye");
    l.sunDirection = at("uSunDirection");
    l.sunColor = at("uSunColor");
    l.ambient = at("uAmbient");
    l.pointPosition = at("uPointPosition");
    l.pointColor = at("uPointColor");
    l.pointRange = at("uPointRange");
    l.fogColor = at("uFogColor");
    l.fog = at("uFog");
  }
  g.points = link(kPointVertex, kPointFragment, error);
  if (!g.points) return nullptr;
  g.ribbons = link(kRibbonVertex, kRibbonFragment, error);
  if (!g.ribbons) return nullptr;
  g.ribbonViewProjection = glGetUniformLocation(g.ribbons, "uViewProjection");
  g.pointViewProjection = glGetUniformLocation(g.points, "uViewProjection");
  g.pixelsPerUnit = glGetUniformLocation(g.points, "uPixelsPerUnit");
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
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PointVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(PointVertex),
                        reinterpret_cast<const void*>(offsetof(PointVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(PointVertex),
                        reinterpret_cast<const void*>(offsetof(PointVertex, size)));
  glGenVertexArrays(1, &g.ribbonVao);
  glGenBuffers(1, &g.ribbonVbo);
  glBindVertexArray(g.ribbonVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.ribbonVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        reinterpret_cast<const void*>(offsetof(RibbonVertex, color)));
  glBindVertexArray(0);
  return r;
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(int width, int height) {
  Impl& g = *impl_;
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the world is left-handed (z forward); its view matrix mirrors it into GL's
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);

  std::vector<engine::Camera*> cameras;
  for (engine::Camera* c : engine::findObjectsOfType<engine::Camera>()) {
    if (c->enabled()) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // What to draw and how to light it, gathered once for every camera.
  g.items.clear();
  for (engine::Renderer* r : engine::findObjectsOfType<engine::Renderer>()) {
    if (!r->enabled() || r->shape == engine::PrimitiveShape::None) continue;
    engine::Color c = r->drawColor();
    // A dissolving body fades out as its dissolve amount grows.
    c.a *= std::clamp(1.0f - r->floatProperty("_DissolveAmount", 0), 0.0f, 1.0f);
    if (c.a <= 0.003f) continue;
    const bool unlit = r->material && r->material->shader == "Unlit";
    g.items.push_back({r, r->object().layer(), r->transform().localToWorld(), c, unlit});
  }
  engine::Vec3 sunDirection{0.3f, -1, 0.4f};
  engine::Vec3 sunColor{0.75f, 0.72f, 0.68f};
  std::vector<const engine::Light*> pointLights;
  bool haveSun = false;
  for (engine::Light* l : engine::findObjectsOfType<engine::Light>()) {
    if (!l->enabled()) continue;
    if (l->type == engine::LightType::Directional) {
      if (haveSun) continue;
      haveSun = true;
      sunDirection = l->transform().forward();
      sunColor = engine::Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    } else if (pointLights.size() < kMaxPointLights) {
      pointLights.push_back(l);
    }
  }
  float pointPosition[kMaxPointLights * 3] = {}, pointColor[kMaxPointLights * 3] = {}, pointRange[kMaxPointLights] = {};
  for (size_t i = 0; i < pointLights.size(); ++i) {
    const engine::Vec3 p = pointLights[i]->transform().position();
    const engine::Color& lc = pointLights[i]->color;
    const engine::Vec3 c = engine::Vec3(lc.r, lc.g, lc.b) * pointLights[i]->intensity;
    std::copy_n(glm::value_ptr(p), 3, pointPosition + i * 3);
    std::copy_n(glm::value_ptr(c), 3, pointColor + i * 3);
    pointRange[i] = std::max(0.01f, pointLights[i]->range);
  }
  g.pointData.clear();
  g.pointRuns.clear();
  for (engine::ParticleSystem* ps : engine::findObjectsOfType<engine::ParticleSystem>()) {
    if (ps->particles().empty()) continue;
    g.pointRuns.push_back(
        {ps->object().layer(), static_cast<GLint>(g.pointData.size()), static_cast<GLsizei>(ps->particles().size())});
    for (const engine::Particle& p : ps->particles()) {
      const float fade = p.lifetime > 0 ? std::clamp(1 - p.age / p.lifetime, 0.0f, 1.0f) : 1;
      g.pointData.push_back(
          {{p.position.x, p.position.y, p.position.z}, {p.color.r, p.color.g, p.color.b, p.color.a * fade}, p.size});
    }
  }

  // Line and trail renderers as polylines with a width and colour per point.
  g.polylines.clear();
  for (engine::LineRenderer* lr : engine::findObjectsOfType<engine::LineRenderer>()) {
    if (!lr->enabled() || lr->positionCount() < 2) continue;
    Impl::Polyline pl{lr->object().layer(), lr->worldPositions(), {}, {}};
    const size_t n = pl.points.size();
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      pl.widths.push_back(lr->widthAt(t));
      pl.colors.push_back(lr->colorAt(t));
    }
    g.polylines.push_back(std::move(pl));
  }
  for (engine::TrailRenderer* tr : engine::findObjectsOfType<engine::TrailRenderer>()) {
    if (!tr->enabled() || tr->positionCount() < 2) continue;
    Impl::Polyline pl{tr->object().layer(), {}, {}, {}};
    const size_t n = tr->points().size();
    for (size_t i = 0; i < n; ++i) {
      // The newest point is the last one laid; the trail thins and fades towards its oldest end.
      const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
      pl.points.push_back(tr->points()[i].position);
      pl.widths.push_back(tr->startWidth + (tr->endWidth - tr->startWidth) * t);
      pl.colors.push_back(engine::lerp(tr->startColor, tr->endColor, t));
    }
    g.polylines.push_back(std::move(pl));
  }

  if (!g.pointData.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.pointVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.pointData.size() * sizeof(PointVertex)), g.pointData.data(),
                 GL_STREAM_DRAW);
  }

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
  bool first = true;
  for (engine::Camera* cam : cameras) {
    const engine::Color bg = cam->backgroundColor;
    const bool clearColor =
        first || cam->clearFlags == engine::CameraClear::Skybox || cam->clearFlags == engine::CameraClear::SolidColor;
    const bool clearDepth = first || cam->clearFlags != engine::CameraClear::Nothing;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear((clearColor ? GL_COLOR_BUFFER_BIT : 0) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0));
    first = false;

    const engine::Mat4 viewProjection = cam->projectionMatrix(aspect) * cam->viewMatrix();
    const engine::Vec3 eye = cam->transform().position();
    const auto lights = static_cast<GLsizei>(pointLights.size());
    const Impl::Lit& u = g.lit[lights];
    glUseProgram(u.program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.eye, 1, glm::value_ptr(eye));
    const engine::Vec3 sun = glm::normalize(sunDirection);
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sun));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3f(u.ambient, 0.35f, 0.36f, 0.4f);
    if (!pointLights.empty()) {
      glUniform3fv(u.pointPosition, lights, pointPosition);
      glUniform3fv(u.pointColor, lights, pointColor);
      glUniform1fv(u.pointRange, lights, pointRange);
    }
    glUniform3f(u.fogColor, bg.r, bg.g, bg.b);
    glUniform2f(u.fog, kFogStart, std::min(kFogEnd, cam->farClip));

    auto drawItem = [&](const Item& it) {
      const GpuMesh& m = g.meshes[static_cast<size_t>(it.renderer->shape)];
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(it.model));
      glUniform4f(u.color, it.color.r, it.color.g, it.color.b, it.color.a);
      glUniform1i(u.unlit, it.unlit ? 1 : 0);
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };
    // Opaque shapes first, then the see-through ones from far to near without writing depth.
    g.transparent.clear();
    glDepthMask(GL_TRUE);
    for (const Item& it : g.items) {
      if (!cam->cullingMask.contains(it.layer)) continue;
      if (it.color.a < 0.999f) {
        g.transparent.push_back(&it);
      } else {
        drawItem(it);
      }
    }
    auto distance = [&](const Item* it) {
      const engine::Vec3 d = engine::Vec3(it->model[3]) - eye;
      return glm::dot(d, d);
    };
    std::sort(g.transparent.begin(), g.transparent.end(),
              [&](const Item* a, const Item* b) { return distance(a) > distance(b); });
    glDepthMask(GL_FALSE);
    for (const Item* it : g.transparent) drawItem(*it);

    // Lines face the camera: each segment is a quad as wide as the line there.
    g.ribbonData.clear();
    for (const Impl::Polyline& pl : g.polylines) {
      if (!cam->cullingMask.contains(pl.layer)) continue;
      for (size_t i = 0; i + 1 < pl.points.size(); ++i) {
        const engine::Vec3 a = pl.points[i], b = pl.points[i + 1];
        engine::Vec3 side = glm::cross(b - a, eye - a);
        const float len = glm::length(side);
        if (len < 1e-6f) continue;
        side /= len;
        const engine::Vec3 sa = side * (pl.widths[i] * 0.5f), sb = side * (pl.widths[i + 1] * 0.5f);
        const engine::Color ca = pl.colors[i], cb = pl.colors[i + 1];
        const engine::Vec3 quad[6] = {a - sa, a + sa, b + sb, a - sa, b + sb, b - sb};
        const engine::Color cols[6] = {ca, ca, cb, ca, cb, cb};
        for (int k = 0; k < 6; ++k) {
          g.ribbonData.push_back({{quad[k].x, quad[k].y, quad[k].z}, {cols[k].r, cols[k].g, cols[k].b, cols[k].a}});
        }
      }
    }
    if (!g.ribbonData.empty()) {
      glDisable(GL_CULL_FACE);
      glUseProgram(g.ribbons);
      glUniformMatrix4fv(g.ribbonViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glBindVertexArray(g.ribbonVao);
      glBindBuffer(GL_ARRAY_BUFFER, g.ribbonVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.ribbonData.size() * sizeof(RibbonVertex)),
                   g.ribbonData.data(), GL_STREAM_DRAW);
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.ribbonData.size()));
      glEnable(GL_CULL_FACE);
    }

    if (!g.pointRuns.empty()) {
      glUseProgram(g.points);
      glUniformMatrix4fv(g.pointViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      const float fovRadians = cam->fieldOfView * 3.14159265f / 180.0f;
      glUniform1f(g.pixelsPerUnit, static_cast<float>(height) / (2.0f * std::tan(fovRadians / 2)));
      glBindVertexArray(g.pointVao);
      for (const Impl::PointRun& run : g.pointRuns) {
        if (cam->cullingMask.contains(run.layer)) glDrawArrays(GL_POINTS, run.first, run.count);
      }
    }
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
