#include "desktop/scene_shaders.h"

namespace desktop::shaders {

// The software renderers of phones' emulators and of machines without a GPU run every branch of a
// shader for every pixel, so what a draw does not need is left out when the program is built, not
// skipped by a uniform: models are built without the texture (their colour is per vertex), and the
// dissolve (with its discard, which would keep hidden pixels from being skipped early) only goes into
// the models' DISSOLVE program. The sunlight's angle, the ambient and a model's fill and rim light are
// worked out per vertex (the shapes' faces are flat or smooth and small); the shadow, the point lights,
// the texture and the fog per pixel. uMapping says how the texture lies on a shape: 0 none,
// 1 repeating along the world's axes every uTextureScale units (floors, walls), 2 once on each face of
// a box, 3 around a cylinder and once on its caps.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uShadowMatrix;
uniform int uUnlit;
uniform vec3 uSunDirection;  // where the sunlight travels
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
#if POINT_LIGHTS > 0
out vec3 vNormal;
#endif
out vec3 vAmbient;
out float vSun;
out vec3 vShadow;
#ifdef MODEL
// Models: a colour per vertex, and up to four joints per vertex when uSkinned is set (joint indices
// come as floats). vLocal is the bind-pose position, on which the dissolve pattern is laid.
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in float aGlow;
uniform int uSkinned;
uniform mat4 uJoints[MAX_JOINTS];
uniform vec3 uEye;
uniform vec3 uSunColor;
out vec3 vColor;
out float vGlow;
#ifdef DISSOLVE
out vec3 vLocal;
#endif
#else
uniform int uMapping;
uniform float uTextureScale;
out vec2 vUv;

vec2 planar(vec3 p, vec3 n) {
  vec3 a = abs(n);
  return a.y >= max(a.x, a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy);
}
#endif

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
#ifdef MODEL
  vColor = aColor.rgb;
  vGlow = aGlow;
#ifdef DISSOLVE
  vLocal = aPosition;
#endif
  if (uSkinned != 0) {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    position = (skin * vec4(aPosition, 1.0)).xyz;
    normal = mat3(skin) * aNormal;
  }
#endif
  vec4 world = uModel * vec4(position, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(mat3(uModel) * normal);
#if POINT_LIGHTS > 0
  vNormal = n;
#endif
  if (uUnlit != 0) {
    vAmbient = vec3(1.0);
    vSun = 0.0;
  } else {
    vAmbient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vSun = max(dot(n, -uSunDirection), 0.0);
#ifdef MODEL
    // A soft fill from the viewer and a moonlit rim, so that a figure with the moon behind it still
    // reads at night; the fill fades with distance like a light carried by the player.
    vec3 toEye = uEye - world.xyz;
    float facing = max(dot(n, normalize(toEye)), 0.0);
    float rim = 1.0 - facing;
    float near = clamp(1.0 - length(toEye) / 30.0, 0.0, 1.0);
    vAmbient += vec3(0.5, 0.52, 0.58) * (0.7 * facing * near) + uSunColor * (0.5 * rim * rim * rim);
#endif
  }
#ifndef MODEL
  if (uMapping == 1) {
    vUv = planar(world.xyz, n) / uTextureScale;
  } else if (uMapping == 2) {
    vUv = planar(aPosition + 0.5, aNormal);
  } else if (uMapping == 3) {
    vUv = abs(aNormal.y) > 0.5 ? aPosition.xz + 0.5 : vec2(abs(atan(aPosition.z, aPosition.x)) / 3.14159265, aPosition.y * 0.5 + 0.5);
  } else {
    vUv = vec2(0.5);
  }
#endif
  // Looked up a little off the surface, so that a face does not shadow itself. The sun's projection is
  // orthographic: w stays 1.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.04, 1.0)).xyz;
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
#if POINT_LIGHTS > 0
in vec3 vNormal;
#endif
in vec3 vAmbient;
in float vSun;
in vec3 vShadow;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uEye;
uniform vec3 uSunColor;
uniform sampler2DShadow uShadowMap;
#if POINT_LIGHTS > 0
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, 1 / (end - start)
out vec4 fragColor;
#ifdef MODEL
in vec3 vColor;
in float vGlow;  // parts that shine by themselves (eyes) take no light and fog less
#ifdef DISSOLVE
in vec3 vLocal;
uniform float uDissolve;  // 0 whole .. 1 gone

// A value per 6 cm cell of the model: a dissolving model loses its cells in this order, blocky like it.
float cell(vec3 p) {
  vec3 c = floor(p * 16.0);
  return fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
#endif
#else
in vec2 vUv;
uniform sampler2D uTexture;
#endif

float sunlit() {
  // One filtered tap: the comparison is blended over the four nearest map pixels, so edges are soft.
  float lit = texture(uShadowMap, vShadow);
  return vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0 ? 1.0 : lit;
}

void main() {
  vec3 light = vAmbient + uSunColor * (vSun * sunlit());
#if POINT_LIGHTS > 0
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
  }
#endif
  vec3 glow = vec3(0.0);
  float f = clamp((length(vWorld - uEye) - uFog.x) * uFog.y, 0.0, 1.0);
#ifdef MODEL
  vec3 albedo = uColor.rgb * vColor;
  light = mix(light, vec3(1.0), vGlow);
#ifdef DISSOLVE
  float left = cell(vLocal) - uDissolve * 1.08;
  if (left < 0.0) discard;
  // The cells about to go smoulder.
  glow = vec3(1.0, 0.42, 0.08) * (1.0 - smoothstep(0.0, 0.08, left));
#endif
  f *= 1.0 - 0.6 * vGlow;
#else
  vec3 albedo = uColor.rgb * texture(uTexture, vUv).rgb;
#endif
  fragColor = vec4(mix(albedo * light + glow, uFogColor, f * f), uColor.a);
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightMatrix;
uniform mat4 uModel;
void main() { gl_Position = uLightMatrix * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky's pieces lie at infinity (directions, w = 0) and are pushed just inside the far plane (on it,
// they may be clipped away), so that the depth test leaves them only where nothing was drawn.
const char* const kAtInfinity = R"(
uniform mat4 uViewProjection;
vec4 atInfinity(vec3 direction) {
  vec4 p = uViewProjection * vec4(direction, 0.0);
  return vec4(p.xy, p.w * 0.99999, p.w);
}
)";

const char* const kSkyDomeVertex = R"(
layout(location = 0) in vec3 aPosition;  // a direction
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
  vec3 d = normalize(aPosition);
  vec3 zenith = uHorizon * vec3(0.25, 0.3, 0.45);
  vColor = d.y >= 0.0 ? mix(uHorizon, zenith, sqrt(min(d.y * 1.6, 1.0))) : uHorizon * 0.8;
  gl_Position = atInfinity(d);
}
)";

const char* const kSkyDomeFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// A square of directions round the moon, wide enough for its halo to fade out inside it.
const char* const kMoonVertex = R"(
uniform vec3 uMoonDirection;  // towards the moon
out vec3 vDirection;
void main() {
  vec3 m = uMoonDirection;
  vec3 u = normalize(cross(abs(m.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), m));
  vec3 v = cross(m, u);
  vec2 c = vec2(gl_VertexID % 2 == 0 ? -0.5 : 0.5, gl_VertexID < 2 ? -0.5 : 0.5);
  vDirection = m + u * c.x + v * c.y;
  gl_Position = atInfinity(vDirection);
}
)";

const char* const kMoonFragment = R"(
in vec3 vDirection;
uniform vec3 uMoonDirection;
uniform vec3 uMoonColor;
out vec4 fragColor;
void main() {
  // The disc, and the halo: m to the 48th, by squaring.
  float m = dot(normalize(vDirection), uMoonDirection);
  float m2 = max(m, 0.0) * max(m, 0.0), m4 = m2 * m2, m16 = m4 * m4 * m4 * m4;
  fragColor = vec4(uMoonColor * (smoothstep(0.99955, 0.9997, m) + 0.25 * m16 * m16 * m16), 1.0);
}
)";

// Stars: points of a size in radians, fading towards the hazy horizon (drawn with kPointFragment).
const char* const kStarVertex = R"(
layout(location = 0) in vec3 aPosition;  // a direction
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSize;
uniform float uPixelsPerRadian;
out vec4 vColor;
void main() {
  gl_Position = atInfinity(aPosition);
  gl_PointSize = max(aSize * uPixelsPerRadian, 1.0);
  vColor = vec4(aColor.rgb, aColor.a * smoothstep(0.08, 0.35, aPosition.y));
}
)";

const char* const kPointVertex = R"(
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

const char* const kPointFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec2 p = gl_PointCoord * 2.0 - 1.0;
  float r = dot(p, p);
  if (r > 1.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r * 0.6));
}
)";

const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vColor = aColor;
}
)";

const char* const kRibbonFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace desktop::shaders
