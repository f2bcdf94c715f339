/*
 * Stores a local pose per transform and derives the world pose on demand. Setters end in a write
 * of local values, the world ones after converting through the parent, and markDirty() then flags
 * the subtree and stamps the change epoch. World reads go through localToWorld(), which rebuilds
 * dirty ancestors before the transform itself.
 */
#include "engine/core/transform.h"

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = object_->parent();
  return p ? &p->transform() : nullptr;
}

Transform& Transform::root() const { return object_->root().transform(); }
size_t Transform::childCount() const { return object_->childCount(); }
Transform* Transform::child(size_t index) const {
  SceneObject* c = object_->child(index);
  return c ? &c->transform() : nullptr;
}
void Transform::setParent(Transform* parent, bool keepWorldPose) {
  object_->setParent(parent ? &parent->object() : nullptr, keepWorldPose);
}
bool Transform::isChildOf(const Transform& ancestor) const { return object_->isDescendantOf(ancestor.object()); }

void Transform::markDirty() {
  // Only this transform is stamped: a descendant's pose changes with its ancestors', so
  // `changedSince` looks up the chain. A dirty transform has dirty descendants (reading a child's pose
  // cleans its ancestors first), so the walk stops there.
  changed_ = epoch_;
  lastChange_ = epoch_;
  // The return comes after the stamps, because a follower may have taken a new epoch while this
  // transform stayed dirty.
  if (dirty_) return;
  dirty_ = true;
  for (const auto& c : object_->children()) c->transform().markDirty();
}

// The comparison is inclusive: a follower that took epoch 5 must see a move stamped 5, since
// epoch_ stays 5 until the next one is taken.
bool Transform::changedSince(uint64_t epoch) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t->changed_ >= epoch) return true;
  return false;
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(const Quat& r) {
  // localToWorld() builds its matrix with a formula that holds for unit quaternions alone.
  localRotation_ = glm::normalize(r);
  markDirty();
}
void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markDirty();
}
Vec3 Transform::localEulerAngles() const { return quatToEuler(localRotation_); }
void Transform::setLocalEulerAngles(const Vec3& d) { setLocalRotation(eulerToQuat(d)); }

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    const Transform* p = parent();
    // Translation * rotation * scale, written out: the rotation's columns (as glm::mat3_cast makes
    // them) scaled, then the position; straight into the cached matrix when there is no parent.
    Mat4 local;
    Mat4& m = p ? local : world_;
    const Quat& q = localRotation_;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xz = q.x * q.z, xy = q.x * q.y, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const Vec3& s = localScale_;
    // A quarter turn about z has w = z = 0.7071, so zz = wz = 0.5 and, with s.x = 2, this column
    // is (0, 2, 0): local x points along the parent's y at twice the length.
    m[0] = Vec4((1.0f - 2.0f * (yy + zz)) * s.x, (2.0f * (xy + wz)) * s.x, (2.0f * (xz - wy)) * s.x, 0.0f);
    m[1] = Vec4((2.0f * (xy - wz)) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y, (2.0f * (yz + wx)) * s.y, 0.0f);
    m[2] = Vec4((2.0f * (xz + wy)) * s.z, (2.0f * (yz - wx)) * s.z, (1.0f - 2.0f * (xx + yy)) * s.z, 0.0f);
    m[3] = Vec4(localPosition_, 1.0f);
    if (p) {
      world_ = p->localToWorld() * local;
      // Kept apart from the matrix, whose columns carry scale; normalized so that rounding errors
      // do not build up down a deep hierarchy.
      worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return world_;
}
Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }
Quat Transform::rotation() const {
  // Called to refresh worldRotation_; the matrix itself is not needed.
  localToWorld();
  return worldRotation_;
}
Vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }
Vec3 Transform::lossyScale() const {
  const Mat4& m = localToWorld();
  // Lengths have no sign, so a mirrored scale of (-2, 1, 1) reads back as (2, 1, 1).
  return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::setPosition(const Vec3& p) {
  const Transform* par = parent();
  setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}
void Transform::setRotation(const Quat& r) {
  const Transform* par = parent();
  setLocalRotation(par ? glm::inverse(par->rotation()) * r : r);
}
void Transform::setEulerAngles(const Vec3& d) { setRotation(eulerToQuat(d)); }
void Transform::setPositionAndRotation(const Vec3& p, const Quat& r) {
  setPosition(p);
  setRotation(r);
}

Vec3 Transform::forward() const { return rotation() * vec3::forward; }
Vec3 Transform::right() const { return rotation() * vec3::right; }
Vec3 Transform::up() const { return rotation() * vec3::up; }
void Transform::setForward(const Vec3& f) { setRotation(lookRotation(f)); }

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
Vec3 Transform::transformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
// w = 0 leaves the translation column out, while the 1 in transformPoint() lets it in.
Vec3 Transform::transformVector(const Vec3& v) const { return Vec3(localToWorld() * Vec4(v, 0)); }

void Transform::translate(const Vec3& delta, Space space) {
  // Self turns delta by the world rotation but does not scale it, so its length is a world
  // distance.
  setPosition(position() + (space == Space::Self ? transformDirection(delta) : delta));
}
void Transform::rotate(const Vec3& euler, Space space) {
  const Quat q = eulerToQuat(euler);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}
void Transform::rotate(const Vec3& axis, float degrees, Space space) {
  const Quat q = angleAxis(degrees, axis);
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}
void Transform::lookAt(const Vec3& point, const Vec3& worldUp) {
  const Vec3 d = point - position();
  // A squared length of 1e-12 means a distance of 1e-6; nearer points give no usable direction,
  // and the rotation stays as it is.
  if (glm::dot(d, d) > 1e-12f) setRotation(lookRotation(d, worldUp));
}

}  // namespace engine
