#pragma once
// Vectors, rotations and colours with the game's conventions: x right, y up, z forward; Euler angles in
// degrees applied roll (z), then pitch (x), then yaw (y), and read back in [0, 360); a * b applies b
// first. Every lerp clamps its factor to 0..1.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
}  // namespace vec3

inline constexpr float kInfinity = 1e30f;  // "unlimited" distance for queries

// Scalars.
float clamp01(float v);
float lerp(float a, float b, float t);         // t clamped
float inverseLerp(float a, float b, float v);  // clamped to 0..1
float pingPong(float t, float length);
float moveTowards(float current, float target, float maxDelta);
int floorToInt(float v);

// Vectors.
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
Vec2 lerp(const Vec2& a, const Vec2& b, float t);
Vec3 normalizedOrZero(const Vec3& v);  // zero stays zero
Vec2 normalizedOrZero(const Vec2& v);
float angleDegrees(const Vec3& from, const Vec3& to);
Vec3 clampLength(const Vec3& v, float maxLength);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians, float maxMagnitudeDelta);
void orthoNormalize(Vec3& normal, Vec3& tangent);
Vec3 withoutVertical(const Vec3& v);
Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);

// Rotations.
Quat eulerToQuat(const Vec3& degrees);
Vec3 quatToEuler(const Quat& q);  // each angle in [0, 360)
Quat angleAxis(float degrees, const Vec3& axis);
Quat lookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat nlerp(const Quat& a, const Quat& b, float t);  // t clamped
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleDegrees(const Quat& a, const Quat& b);
float normalizeAngle(float degrees);  // into [0, 360)

// Colours.
Color lerp(const Color& a, const Color& b, float t);
Color withAlpha(Color c, float a);

}  // namespace engine
