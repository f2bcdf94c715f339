#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/settings.h"

namespace engine {

GW_DEFINE_TYPE(CharacterController) {
  t.base<Collider>();
  t.field("radius", &CharacterController::radius);
  t.field("height", &CharacterController::height);
  t.field("stepOffset", &CharacterController::stepOffset);
  t.field("slopeLimit", &CharacterController::slopeLimit);
  t.field("skinWidth", &CharacterController::skinWidth);
}

ShapeDesc CharacterController::shape() const {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = 1;
  d.upright = true;
  return d;
}

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxDepenetrations = 4;
constexpr float kMinSkin = 0.005f;
constexpr float kTiny = 1e-5f;

enum class Pass { Side, Up, Down };
enum class Part { Bottom, Top, Side };

Vec3 horizontal(const Vec3& v) { return {v.x, 0, v.z}; }

// Collide and slide for one capsule, in passes: up, sideways (with stepping), down.
class Mover {
 public:
  Mover(CharacterController& cc, PhysicsWorld& world, bool wasGrounded)
      : cc_(cc), world_(world), wasGrounded_(wasGrounded) {
    filter_.exclude = &cc;
    filter_.collidesWithLayer = cc.object().layer();
    radius_ = std::max(cc.radius, 1e-3f);
    halfStraight_ = std::max(cc.height * 0.5f - radius_, 0.0f);
    skin_ = std::max(cc.skinWidth, kMinSkin);
    cosLimit_ = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));
  }

  struct Hit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;
  };

  struct State {
    Vec3 pos{0, 0, 0};  // capsule centre
    CollisionFlags flags = CollisionFlags::None;
    std::vector<Hit> hits;
  };

  State run(const Vec3& start, const Vec3& motion) {
    State s{start, CollisionFlags::None, {}};
    depenetrate(s);
    if (motion.y > 0) slide(s, {0, motion.y, 0}, Pass::Up);
    const Vec3 side = horizontal(motion);
    if (glm::length(side) > kTiny) {
      State plain = s;
      const bool blocked = slide(plain, side, Pass::Side);
      if (blocked && wasGrounded_ && cc_.stepOffset > 0 && motion.y <= 0) {
        State stepped = s;
        if (stepUp(stepped, side) &&
            glm::length(horizontal(stepped.pos - s.pos)) > glm::length(horizontal(plain.pos - s.pos)) + 1e-4f) {
          plain = std::move(stepped);
        }
      }
      s = std::move(plain);
    }
    if (motion.y <= 0) {
      const float down = -motion.y;
      if (down > 0) slide(s, {0, -down, 0}, Pass::Down);
      if (down > 0 && wasGrounded_ && !has(s.flags, CollisionFlags::Below) && cc_.stepOffset > 0) snapDown(s);
    }
    return s;
  }

 private:
  Vec3 endA(const Vec3& c) const { return c - Vec3(0, halfStraight_, 0); }
  Vec3 endB(const Vec3& c) const { return c + Vec3(0, halfStraight_, 0); }

  bool sweep(const Vec3& from, const Vec3& motion, SweepHit& hit) {
    return world_.sweep(endA(from), endB(from), radius_, motion, filter_, &hit);
  }

  Part partOf(const Vec3& centre, const Vec3& point) const {
    if (point.y < centre.y - halfStraight_ - 1e-4f) return Part::Bottom;
    if (point.y > centre.y + halfStraight_ + 1e-4f) return Part::Top;
    return Part::Side;
  }

  // Whether the surface under a contact is walkable: sweeps report the contact normal, which on an
  // edge points at the capsule, so a short ray just inside the contact finds the face itself.
  bool walkableAt(const SweepHit& hit) {
    Vec3 inward = -horizontal(hit.normal);
    const float len = glm::length(inward);
    inward = len > kTiny ? inward / len : Vec3(0);
    RaycastHit under;
    if (!world_.raycast(hit.point + inward * 0.01f + Vec3(0, 0.02f, 0), {0, -1, 0}, 0.05f, filter_, &under))
      return hit.normal.y >= cosLimit_;
    return under.normal.y >= cosLimit_;
  }

  // Whether a contact lies on a face (rather than an edge or a corner) of what was hit.
  bool onFace(const SweepHit& hit) {
    RaycastHit face;
    if (!world_.raycast(hit.point + hit.normal * 0.02f, -hit.normal, 0.04f, filter_, &face)) return false;
    return glm::dot(face.normal, hit.normal) > 0.995f;
  }

  // Pushes the capsule out of whatever it starts inside.
  void depenetrate(State& s) {
    for (int i = 0; i < kMaxDepenetrations; ++i) {
      const auto pens = world_.capsulePenetrations(endA(s.pos), endB(s.pos), radius_, filter_);
      if (pens.empty()) break;
      const auto deepest =
          std::max_element(pens.begin(), pens.end(), [](const auto& a, const auto& b) { return a.depth < b.depth; });
      if (deepest->depth < 1e-4f) break;
      s.pos += deepest->normal * (deepest->depth + 1e-4f);
    }
    // A sweep that starts in contact passes through what it touches, so a capsule resting on ground
    // closer than its skin (a player placed exactly on the floor) is first lifted to the skin.
    const auto near = world_.capsulePenetrations(endA(s.pos), endB(s.pos), radius_ + skin_, filter_);
    float lift = 0;
    for (const auto& p : near)
      if (p.normal.y > 0.7f) lift = std::max(lift, p.depth);
    if (lift > 1e-4f) s.pos.y += lift;
  }

  // Moves by `motion`, sliding along what it hits; true when a wall stopped sideways motion.
  bool slide(State& s, Vec3 remaining, Pass pass) {
    bool blocked = false;
    Vec3 previous(0);
    for (int i = 0; i < kMaxSlides; ++i) {
      const float len = glm::length(remaining);
      if (len < kTiny) break;
      const Vec3 dir = remaining / len;
      SweepHit hit;
      if (!sweep(s.pos, dir * (len + skin_), hit)) {
        s.pos += remaining;
        break;
      }
      const float atContact = hit.fraction * (len + skin_);
      const Vec3 contactCentre = s.pos + dir * atContact;
      const float travel = std::clamp(atContact - skin_, 0.0f, len);
      s.pos += dir * travel;
      remaining -= dir * travel;
      s.hits.push_back({hit.collider, hit.point, hit.normal});

      const Part part = partOf(contactCentre, hit.point);
      Vec3 n = hit.normal;
      if (pass == Pass::Down && part == Part::Bottom) {
        // Standing: keep the skin's gap to the ground (landing on an edge can leave less).
        if (atContact < skin_) s.pos.y += skin_ - atContact;
        s.flags = s.flags | CollisionFlags::Below;
        break;
      }
      if (part == Part::Top) {
        s.flags = s.flags | CollisionFlags::Above;
        if (pass == Pass::Up) break;
      }
      if (pass == Pass::Side) {
        if (part == Part::Bottom && n.y >= cosLimit_ && onFace(hit)) {
          s.flags = s.flags | CollisionFlags::Below;  // walking up a slope it may climb
        } else {
          // Walls, edges and slopes too steep to climb block sideways motion without lifting it;
          // edges low enough are climbed by stepping.
          if (part != Part::Top) s.flags = s.flags | CollisionFlags::Sides;
          blocked = true;
          n = horizontal(n);
          const float nl = glm::length(n);
          if (nl < kTiny) break;
          n /= nl;
        }
      } else if (part == Part::Side) {
        s.flags = s.flags | CollisionFlags::Sides;
      }
      remaining -= n * glm::dot(remaining, n);
      if (glm::dot(previous, previous) > 0 && glm::dot(remaining, previous) < 0) {
        // Wedged between two surfaces: follow their crease.
        Vec3 crease = glm::cross(previous, n);
        const float cl = glm::length(crease);
        if (cl < kTiny) break;
        crease /= cl;
        remaining = crease * glm::dot(remaining, crease);
      }
      previous = n;
    }
    return blocked;
  }

  // Lifts by the step offset, moves sideways, and lands on walkable ground; false when it cannot.
  bool stepUp(State& s, const Vec3& side) {
    float lift = cc_.stepOffset;
    SweepHit hit;
    if (sweep(s.pos, {0, lift + skin_, 0}, hit)) lift = std::max(0.0f, hit.fraction * (lift + skin_) - skin_);
    if (lift < kTiny) return false;
    s.pos.y += lift;
    slide(s, side, Pass::Side);
    const float drop = lift + skin_;
    if (!sweep(s.pos, {0, -drop, 0}, hit)) return false;
    const float atContact = hit.fraction * drop;
    const Vec3 contactCentre = s.pos - Vec3(0, atContact, 0);
    if (partOf(contactCentre, hit.point) != Part::Bottom || !walkableAt(hit)) return false;
    s.pos.y -= std::max(0.0f, atContact - skin_);
    s.hits.push_back({hit.collider, hit.point, hit.normal});
    s.flags = s.flags | CollisionFlags::Below;
    return true;
  }

  // Keeps a walking controller on the ground going down steps and slopes.
  void snapDown(State& s) {
    const float reach = cc_.stepOffset + skin_;
    SweepHit hit;
    if (!sweep(s.pos, {0, -reach, 0}, hit)) return;
    const float atContact = hit.fraction * reach;
    const Vec3 contactCentre = s.pos - Vec3(0, atContact, 0);
    if (partOf(contactCentre, hit.point) != Part::Bottom || !walkableAt(hit)) return;
    s.pos.y -= std::max(0.0f, atContact - skin_);
    s.flags = s.flags | CollisionFlags::Below;
  }

  CharacterController& cc_;
  PhysicsWorld& world_;
  QueryFilter filter_;
  bool wasGrounded_;
  float radius_ = 0.5f, halfStraight_ = 0.5f, skin_ = 0.08f, cosLimit_ = 0.7f;
};

}  // namespace

CollisionFlags CharacterController::move(const Vec3& motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  PhysicsWorld& world = PhysicsWorld::of(Runtime::current());
  Transform& t = transform();
  const Vec3 start = t.position() + center;
  // The move's queries stay within the capsule's box grown by the motion, a step and the skin (a
  // push out of something it starts inside may reach further: that query then brings the rest).
  const float r = std::max(radius, 1e-3f);
  const Vec3 half(r, std::max(height * 0.5f, r), r);
  const Vec3 reach(glm::length(motion) + std::max(stepOffset, 0.0f) + 3 * std::max(skinWidth, 0.005f));
  world.prepareAround(start - half - reach, start + half + reach);
  Mover mover(*this, world, grounded_);
  const Mover::State result = mover.run(start, motion);

  t.setPosition(result.pos - center);
  world.controllerMoved(*this);
  const float dt = deltaTime();
  velocity_ = dt > 0 ? (result.pos - start) / dt : Vec3(0);
  flags_ = result.flags;
  grounded_ = has(flags_, CollisionFlags::Below);

  // Controller hits go to the enabled components of this object, once per collider and move.
  const float length = glm::length(motion);
  const Vec3 direction = length > 0 ? motion / length : Vec3(0);
  std::vector<Ref<Component>> targets;
  for (const auto& c : object().components()) targets.emplace_back(c.get());
  std::vector<Collider*> seen;
  Ref<CharacterController> self(this);
  for (const auto& hit : result.hits) {
    Collider* other = hit.collider.get();
    if (!other || std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
    seen.push_back(other);
    const ControllerHit h{this, other, hit.point, hit.normal, direction, length};
    for (const auto& ref : targets) {
      if (!self || !hit.collider) break;
      Component* c = ref.get();
      if (c && c->isActiveAndEnabled()) c->controllerHit(h);
    }
  }
  return result.flags;
}

bool CharacterController::simpleMove(const Vec3& velocity) {
  if (!isActiveAndEnabled()) return false;
  const float dt = deltaTime();
  if (grounded_ && fallSpeed_ < 0) fallSpeed_ = 0;
  fallSpeed_ += physicsSettings().gravity.y * dt;
  move({velocity.x * dt, fallSpeed_ * dt, velocity.z * dt});
  if (grounded_) fallSpeed_ = 0;
  return grounded_;
}

}  // namespace engine
