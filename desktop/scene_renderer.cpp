#include "desktop/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "desktop/gl_api.h"
#include "desktop/shapes.h"
#include "engine/fx/renderer.h"
#include "engine/render/draw_list.h"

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

// The draw list's particles and ribbon vertices go to the GPU as they are.
static_assert(sizeof(engine::ParticleDraw) == 8 * sizeof(float) && sizeof(engine::RibbonVertex) == 7 * sizeof(float));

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
  std::array<GpuMesh, 7> meshes;  // by engine::PrimitiveShape
  GLuint pointVao = 0, pointVbo = 0;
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
  return r;
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::draw(const engine::DrawList& list) {
  Impl& g = *impl_;
  glViewport(0, 0, list.width, list.height);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the world is left-handed (z forward); its view matrix mirrors it into GL's
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);

  if (list.cameras.empty()) {
    glClearColor(0.05f, 0.05f, 0.07f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // Without a directional light the scene is lit by a default daylight.
  const engine::Vec3 sunDirection = list.hasSun ? list.sunDirection : glm::normalize(engine::Vec3{0.3f, -1, 0.4f});
  const engine::Vec3 sunColor = list.hasSun ? list.sunColor : engine::Vec3{0.75f, 0.72f, 0.68f};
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

  for (const engine::CameraView& cam : list.cameras) {
    const engine::Color bg = cam.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear((cam.clearColor ? GL_COLOR_BUFFER_BIT : 0) | (cam.clearDepth ? GL_DEPTH_BUFFER_BIT : 0));

    const Impl::Lit& u = g.lit[lights];
    glUseProgram(u.program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(cam.viewProjection));
    glUniform3fv(u.eye, 1, glm::value_ptr(cam.eye));
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
    glUniform3f(u.ambient, 0.35f, 0.36f, 0.4f);
    if (lights > 0) {
      const auto n = static_cast<GLsizei>(lights);
      glUniform3fv(u.pointPosition, n, pointPosition);
      glUniform3fv(u.pointColor, n, pointColor);
      glUniform1fv(u.pointRange, n, pointRange);
    }
    glUniform3f(u.fogColor, bg.r, bg.g, bg.b);
    glUniform2f(u.fog, kFogStart, std::min(kFogEnd, cam.farClip));

    auto drawMesh = [&](uint32_t index) {
      const engine::MeshDraw& it = list.meshes[index];
      const GpuMesh& m = g.meshes[static_cast<size_t>(it.shape)];
      glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(it.model));
      glUniform4f(u.color, it.color.r, it.color.g, it.color.b, it.color.a);
      glUniform1i(u.unlit, it.unlit ? 1 : 0);
      glBindVertexArray(m.vao);
      glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
    };
    // Opaque shapes first, then the see-through ones (far to near) without writing depth.
    for (uint32_t i : cam.opaque) drawMesh(i);
    glDepthMask(GL_FALSE);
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
