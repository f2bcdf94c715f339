/*
 * Implements the scalar, vector, rotation and colour helpers on top of glm. Zero-length vectors
 * and empty ranges mostly get a fixed fallback where a division would otherwise produce NaN.
 * Angles are passed in degrees, except in the vector form of rotateTowards, which takes radians.
 * The moveTowards and rotateTowards families stop on the target instead of stepping past it.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kEpsilon = 1e-5f;
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;
}  // namespace

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0.0f : clamp01((v - a) / (b - a)); }
float pingPong(float t, float length) {
  if (length <= 0) return 0;
  const float period = length * 2;
  float m = std::fmod(t, period);
  // fmod keeps the sign of t, so negative times are shifted into the period. With length 3, t = -1
  // becomes m = 5 and gives 3 - |5 - 3| = 1.
  if (m < 0) m += period;
  return length - std::fabs(m - length);
}
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// A cast alone rounds towards zero: -0.5 must give -1, not 0.
int floorToInt(float v) { return static_cast<int>(std::floor(v)); }

Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * clamp01(t); }
Vec3 normalizedOrZero(const Vec3& v) {
  const float len = glm::length(v);
  return len > kEpsilon ? v / len : Vec3(0);
}
Vec2 normalizedOrZero(const Vec2& v) {
  const float len = glm::length(v);
  return len > kEpsilon ? v / len : Vec2(0);
}
float angleDegrees(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0;
  // Rounding can carry the quotient just past 1, where acos returns NaN.
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRadToDeg;
}
Vec3 clampLength(const Vec3& v, float maxLength) {
  const float len = glm::length(v);
  return len > maxLength && len > 0 ? v * (maxLength / len) : v;
}
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDistance || dist == 0) return target;
  return current + d / dist * maxDistance;
}
Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitudeDelta) {
  const float lc = glm::length(current), lt = glm::length(target);
  // A vector this short has no usable direction to turn, so the move is a straight line.
  if (lc < kEpsilon || lt < kEpsilon) return moveTowards(current, target, maxMagnitudeDelta);
  const Vec3 a = current / lc, b = target / lt;
  const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
  // Length and direction change separately, each under its own limit.
  const float len = moveTowards(lc, lt, maxMagnitudeDelta);
  if (angle < 1e-6f) return b * len;
  const float step = std::min(maxRadians, angle);
  Vec3 axis = glm::cross(a, b);
  // Opposite vectors have no cross product, and any perpendicular axis will do. Crossing with
  // right only while a is not close to it keeps the result well away from zero.
  if (glm::length(axis) < 1e-6f) axis = std::fabs(a.x) < 0.9f ? glm::cross(a, vec3::right) : glm::cross(a, vec3::up);
  const Quat r = glm::angleAxis(step, glm::normalize(axis));
  return glm::normalize(r * a) * len;
}
void orthoNormalize(Vec3& normal, Vec3& tangent) {
  // The normal must have unit length before the next line, whose projection does not divide by it.
  normal = normalizedOrZero(normal);
  tangent = normalizedOrZero(tangent - normal * glm::dot(normal, tangent));
}
Vec3 withoutVertical(const Vec3& v) { return {v.x, 0, v.z}; }
Vec3 projectOnPlane(const Vec3& v, const Vec3& n) {
  const float sq = glm::dot(n, n);
  // Dividing by the squared length lets n have any length.
  return sq < 1e-15f ? v : v - n * (glm::dot(v, n) / sq);
}

float normalizeAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to 360 itself, which lies outside the
  // range.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Quat eulerToQuat(const Vec3& d) {
  const Quat qy = glm::angleAxis(d.y * kDegToRad, vec3::up);
  const Quat qx = glm::angleAxis(d.x * kDegToRad, vec3::right);
  const Quat qz = glm::angleAxis(d.z * kDegToRad, vec3::forward);
  return qy * qx * qz;
}

Vec3 quatToEuler(const Quat& q) {
  // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float r12 = m[2][1];
  float x, y, z;
  // r12 is minus the sine of the pitch. Close to straight up or down, yaw and roll turn about the
  // same axis and cannot be told apart, so the other branch sets roll to 0 and gives the whole
  // turn to yaw.
  if (std::fabs(r12) < 0.99999f) {
    x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {normalizeAngle(x * kRadToDeg), normalizeAngle(y * kRadToDeg), normalizeAngle(z * kRadToDeg)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
  const Vec3 n = normalizedOrZero(axis);
  if (n == Vec3(0)) return Quat(1, 0, 0, 0);
  return glm::angleAxis(degrees * kDegToRad, n);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = normalizedOrZero(forward);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(up, f);
  // With up along forward the cross product vanishes, so another reference axis is taken that is
  // not parallel to f.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.y) < 0.9f ? vec3::up : vec3::forward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  // The columns are where the right, up and forward axes end up, so their order and the order of
  // the cross products must match to keep this a rotation and not a mirror image.
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }
Quat nlerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  // b and -b are the same rotation; taking the one on a's side blends the short way round.
  const Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(
      Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}
float angleDegrees(const Quat& a, const Quat& b) {
  const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Rotations less than about 0.16 degrees apart count as equal, since acos magnifies rounding
  // near 1.
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = angleDegrees(from, to);
  // Besides avoiding a division by zero, this snaps the last tiny step onto the target.
  if (angle == 0) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Color lerp(const Color& a, const Color& b, float t) {
  t = clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color withAlpha(Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace engine
