#pragma once
// The pose of a scene object relative to its parent. World values are cached and recomputed when the
// object or one of its ancestors moves. Every such move also stamps the transform with the current
// change epoch, so that a system following many transforms visits only those that moved.
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/math/math.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform : public Tracked {
 public:
  explicit Transform(SceneObject& owner) : object_(&owner), changed_(epoch_) { lastChange_ = epoch_; }

  SceneObject& object() const { return *object_; }
  Transform* parent() const;
  Transform& root() const;
  size_t childCount() const;
  Transform* child(size_t index) const;
  // Re-parents the object; by default its world pose is kept, else its local values.
  void setParent(Transform* parent, bool keepWorldPose = true);
  bool isChildOf(const Transform& ancestor) const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& r);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void setLocalEulerAngles(const Vec3& degrees);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& p);
  void setRotation(const Quat& r);
  void setEulerAngles(const Vec3& degrees);
  void setPositionAndRotation(const Vec3& p, const Quat& r);

  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void setForward(const Vec3& f);

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const;  // rotation only
  Vec3 inverseTransformDirection(const Vec3& world) const;
  Vec3 transformVector(const Vec3& local) const;  // rotation and scale

  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
  void lookAt(const Vec3& worldPoint, const Vec3& worldUp = vec3::up);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;

  // Change stamps. A follower takes `startChangeEpoch()` each time it reads the transforms it follows;
  // at its next read, `changedSince(that epoch)` is true for every one whose world pose changed in
  // between (moved, turned, scaled, re-parented, or under an ancestor that was), and for new ones.
  static uint64_t startChangeEpoch() { return ++epoch_; }
  bool changedSince(uint64_t epoch) const;
  // Whether any transform at all changed since `epoch`: a follower of a level that stood still skips
  // looking at each of its transforms.
  static bool anyChangedSince(uint64_t epoch) { return lastChange_ >= epoch; }

 private:
  friend class SceneObject;
  void markDirty();

  // Only ever grows, shared by every runtime: followers compare against epochs they took themselves.
  inline static uint64_t epoch_ = 1;
  inline static uint64_t lastChange_ = 1;  // the epoch of the latest change of any transform

  SceneObject* object_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint64_t changed_;  // the epoch it was last marked changed (a later change of an ancestor counts too)
};

}  // namespace engine
