#include "desktop/scene_shaders.h"

namespace desktop::shaders {

// The sunlight's angle is worked out per vertex (the shapes' faces are flat or smooth and small); the
// shadow, the point lights, the texture and the fog per pixel. uMapping says how the texture lies on
// the shape: 0 none, 1 repeating along the world's axes every uTextureScale units (floors, walls),
// 2 once on each face of a box, 3 around a cylinder and once on its caps.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat4 uShadowMatrix;
uniform int uUnlit;
uniform int uMapping;
uniform float uTextureScale;
uniform vec3 uSunDirection;  // where the sunlight travels
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vAmbient;
out float vSun;
out vec2 vUv;
out vec4 vShadow;
#ifdef MODEL
// Models: a colour per vertex, and up to four joints per vertex when uSkinned is set (joint indices
// come as floats). vLocal is the bind-pose position, on which the dissolve pattern is laid.
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aJoints;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in float aGlow;
uniform int uSkinned;
uniform mat4 uJoints[MAX_JOINTS];
out vec4 vColor;
out vec3 vLocal;
out float vGlow;
#endif

vec2 planar(vec3 p, vec3 n) {
  vec3 a = abs(n);
  return a.y >= max(a.x, a.z) ? p.xz : (a.x >= a.z ? p.zy : p.xy);
}

void main() {
  vec3 position = aPosition;
  vec3 normal = aNormal;
#ifdef MODEL
  vColor = aColor;
  vLocal = aPosition;
  vGlow = aGlow;
  if (uSkinned != 0) {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
                aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    position = (skin * vec4(aPosition, 1.0)).xyz;
    normal = mat3(skin) * aNormal;
  }
#endif
  vec4 world = uModel * vec4(position, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(mat3(uModel) * normal);
  if (uUnlit != 0) {
    vAmbient = vec3(1.0);
    vSun = 0.0;
  } else {
    vAmbient = mix(uGroundAmbient, uSkyAmbient, vNormal.y * 0.5 + 0.5);
    vSun = max(dot(vNormal, -uSunDirection), 0.0);
  }
  if (uMapping == 1) {
    vUv = planar(world.xyz, vNormal) / uTextureScale;
  } else if (uMapping == 2) {
    vUv = planar(aPosition + 0.5, aNormal);
  } else if (uMapping == 3) {
    vUv = abs(aNormal.y) > 0.5 ? aPosition.xz + 0.5 : vec2(abs(atan(aPosition.z, aPosition.x)) / 3.14159265, aPosition.y * 0.5 + 0.5);
  } else {
    vUv = vec2(0.5);
  }
  // Looked up a little off the surface, so that a face does not shadow itself.
  vShadow = uShadowMatrix * vec4(world.xyz + vNormal * 0.04, 1.0);
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAmbient;
in float vSun;
in vec2 vUv;
in vec4 vShadow;
uniform vec4 uColor;
uniform int uUnlit;
uniform vec3 uEye;
uniform vec3 uSunColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
#if POINT_LIGHTS > 0
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointRange[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end
out vec4 fragColor;
#ifdef MODEL
in vec4 vColor;
in vec3 vLocal;
in float vGlow;  // parts that shine by themselves (eyes) take no light and fog less
uniform float uDissolve;  // 0 whole .. 1 gone

// A value per 6 cm cell of the model: a dissolving model loses its cells in this order, blocky like it.
float cell(vec3 p) {
  vec3 c = floor(p * 16.0);
  return fract(sin(dot(c, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
#endif

float sunlit() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One filtered tap: the comparison is blended over the four nearest map pixels, so edges are soft.
  return texture(uShadowMap, p);
}

void main() {
  vec3 light = vAmbient;
  if (uUnlit == 0) {
    if (vSun > 0.0) light += uSunColor * (vSun * sunlit());
#if POINT_LIGHTS > 0
    vec3 n = normalize(vNormal);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uPointPosition[i] - vWorld;
      float dist = length(d);
      float fall = clamp(1.0 - dist / uPointRange[i], 0.0, 1.0);
      light += uPointColor[i] * (fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0));
    }
#endif
  }
  vec3 albedo = uColor.rgb * texture(uTexture, vUv).rgb;
  vec3 glow = vec3(0.0);
#ifdef MODEL
  albedo *= vColor.rgb;
  // A soft fill from the viewer and a moonlit rim, so that a figure with the moon behind it still
  // reads at night; the fill fades with distance like a light carried by the player.
  if (uUnlit == 0) {
    vec3 toEye = uEye - vWorld;
    float facing = max(dot(normalize(vNormal), normalize(toEye)), 0.0);
    float rim = 1.0 - facing;
    float near = clamp(1.0 - length(toEye) / 30.0, 0.0, 1.0);
    light += vec3(0.5, 0.52, 0.58) * (0.7 * facing * near) + uSunColor * (0.5 * rim * rim * rim);
  }
  light = mix(light, vec3(1.0), vGlow);
  if (uDissolve > 0.0) {
    float left = cell(vLocal) - uDissolve * 1.08;
    if (left < 0.0) discard;
    // The cells about to go smoulder.
    glow = vec3(1.0, 0.42, 0.08) * (1.0 - smoothstep(0.0, 0.08, left));
  }
#endif
  float f = clamp((length(vWorld - uEye) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
#ifdef MODEL
  f *= 1.0 - 0.6 * vGlow;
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

// One triangle over the whole screen, just inside the far plane (on it, it may be clipped away), so
// that the depth test leaves it only where nothing was drawn.
// The far-plane point under each corner is interpolated in homogeneous coordinates, which is exact
// across the screen, so the fragments only divide and normalise.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uMoonDirection;  // towards the moon
uniform vec3 uMoonColor;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vFar.xyz / vFar.w - uEye);
  vec3 zenith = uHorizon * vec3(0.25, 0.3, 0.45);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, zenith, sqrt(min(d.y * 1.6, 1.0))) : uHorizon * 0.8;
  // Stars: a few cells of a fixed grid of directions hold a round point, fading towards the hazy
  // horizon.
  vec3 grid = d * 220.0;
  vec3 cell = floor(grid);
  float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  vec3 off = grid - cell - 0.5;
  float star = step(0.996, h) * (h - 0.996) * 250.0 * smoothstep(0.16, 0.02, dot(off, off));
  c += vec3(0.75, 0.8, 1.0) * (star * smoothstep(0.08, 0.35, d.y));
  float m = dot(d, uMoonDirection);
  c += uMoonColor * (smoothstep(0.99955, 0.9997, m) + 0.25 * pow(max(m, 0.0), 48.0));
  fragColor = vec4(c, 1.0);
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
