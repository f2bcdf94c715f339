// Keeping up with the scene: the world looks only at the transforms that moved since its last sync,
// and what moved (on its own or under a moved parent) is found where it now stands.
#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::RaycastHit;
namespace physics = engine::physics;

class Sync : public PhysicsTest {};

// A frame rate above the physics rate (one step of 0.02 s every third frame or so).
constexpr float kFrame = 1.0f / 144.0f;

bool hitsAt(const Vec3& at) {
  RaycastHit hit;
  return physics::raycast(at + Vec3(0, 5, 0), {0, -1, 0}, &hit, 10) && std::abs(hit.point.x - at.x) < 1e-3f &&
         std::abs(hit.point.z - at.z) < 1e-3f;
}

TEST_F(Sync, OnlyTransformsThatMovedAreFollowed) {
  // A static level of 200 boxes, a box under a parent without a collider, and a kinematic body.
  for (int i = 0; i < 200; ++i)
    box(object("Crate", {static_cast<float>(i % 20) * 3, 0, static_cast<float>(i / 20) * 3 + 40}), {1, 1, 1});
  SceneObject& parent = object("Parent", {0, 0, 0});
  box(object("Child", {-10, 0, 0}, &parent), {1, 1, 1});
  SceneObject& lift = object("Lift", {-20, 0, 0});
  box(lift, {1, 1, 1});
  lift.addComponent<engine::RigidBody>().isKinematic = true;
  frames(2);
  physics::syncTransforms();
  EXPECT_EQ(world().followedLastSync(), 0u) << "nothing moved";

  struct Case {
    const char* name;
    SceneObject* moved;
    Vec3 from, to;  // where the collider stood and stands
    size_t followed;
  };
  SceneObject* crate = engine::findObject("Crate");
  const Case cases[] = {
      {"a static box", crate, {0, 0, 40}, {-30, 0, -30}, 1},
      {"a parent of a box", &parent, {-10, 0, 0}, {-10, 0, 10}, 1},  // the parent itself holds no collider
      {"a kinematic body", &lift, {-20, 0, 0}, {-20, 0, -10}, 2},    // the body and its collider
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(hitsAt(c.from));
    c.moved->transform().translate(c.to - c.from, engine::Space::World);
    physics::syncTransforms();
    EXPECT_EQ(world().followedLastSync(), c.followed);
    EXPECT_TRUE(hitsAt(c.to));
    EXPECT_FALSE(hitsAt(c.from));
    frames(1);
    EXPECT_EQ(world().followedLastSync(), 0u) << "followed once, not again";
  }
}

// A kinematic body with a long box on its own object turns and walks over many frames; then its
// compound is rebuilt (a collider joins it), and later its object is scaled. The box is found where it
// stands each time, with the size the scale gives it.
TEST_F(Sync, ATurnedBodyKeepsItsCollidersWhereTheyStandThroughARebuild) {
  SceneObject& o = object("Walker", {0, 0, 0});
  box(o, {4, 1, 0.4f});
  o.addComponent<engine::RigidBody>().isKinematic = true;
  frames(2, kFrame);
  for (int i = 1; i <= 30; ++i) {
    o.transform().setPosition({0.1f * static_cast<float>(i), 0, 0});
    o.transform().setEulerAngles({0, 3.0f * static_cast<float>(i), 0});
    frames(1, kFrame);
  }
  // Turned 90 degrees: the box now lies along z.
  const Vec3 at = o.transform().position();
  auto tip = [&](float along) { return o.transform().transformPoint({along, 0, 0}); };
  EXPECT_TRUE(hitsAt(tip(1.9f)));
  EXPECT_FALSE(hitsAt(at + Vec3(1.9f, 0, 0)));

  SceneObject& arm = object("Arm", at + Vec3(0, 3, 0), &o);
  sphere(arm, 0.3f);
  frames(1, kFrame);
  EXPECT_TRUE(hitsAt(tip(1.9f))) << "after the rebuild";
  EXPECT_TRUE(hitsAt(tip(-1.9f))) << "after the rebuild";
  EXPECT_FALSE(hitsAt(at + Vec3(1.9f, 0, 0))) << "after the rebuild";

  o.transform().setLocalScale({2, 1, 1});
  o.transform().setEulerAngles({0, 93, 0});
  frames(1, kFrame);
  EXPECT_TRUE(hitsAt(tip(1.9f))) << "scaled";
  EXPECT_FALSE(hitsAt(tip(2.1f))) << "scaled: the box is 8 long";
  EXPECT_TRUE(hitsAt(o.transform().position() + o.transform().right() * 3.9f)) << "scaled";
}

// A kinematic body with a box and a trigger sphere, like a zombie, walks in small steps at a frame rate
// above the physics rate, so that most frames have no step: rays, sweeps and overlaps between steps
// find it where it stands, walking straight or turning, and no longer where it stood.
TEST_F(Sync, ABodyWalkingBetweenStepsIsFoundWhereItStands) {
  struct Case {
    const char* name;
    float turn;  // degrees about the vertical per frame
  };
  const Case cases[] = {{"walking straight", 0}, {"turning as it walks", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = object("Walker", {0, 0, 0});
    box(o, {2, 1, 0.4f});
    sphere(o, 1.5f, true);
    o.addComponent<engine::RigidBody>().isKinematic = true;
    frames(2, kFrame);
    Vec3 at(0);
    float yaw = 0;
    for (int i = 0; i < 60; ++i) {
      const Vec3 before = at;
      const Vec3 back = o.transform().transformPoint({-0.98f, 0, 0});  // inside the box's back end
      at += Vec3(0.08f, 0, 0.02f);
      yaw += c.turn;
      o.transform().setPosition(at);
      o.transform().setEulerAngles({0, yaw, 0});
      frames(1, kFrame);
      const Vec3 now = o.transform().transformPoint({0.98f, 0, 0});
      ASSERT_TRUE(hitsAt(now)) << "frame " << i;
      const Vec3 left = o.transform().inverseTransformPoint(back);
      if (std::abs(left.x) > 1.01f || std::abs(left.z) > 0.21f) {
        EXPECT_FALSE(hitsAt(back)) << "frame " << i;
      }
      ASSERT_TRUE(physics::sphereCast(now + Vec3(0, 5, 0), 0.02f, {0, -1, 0}, nullptr, 10)) << "frame " << i;
      // The trigger sphere (radius 1.5) reaches 1.45 ahead of its centre now, and no longer 1.45 behind
      // where it stood.
      const Vec3 ahead = at + Vec3(1.45f, 0, 0), behind = before - Vec3(1.45f, 0, 0);
      const auto found =
          physics::overlapSphere(ahead, 0.01f, engine::LayerMask::everything(), engine::TriggerHits::Collide);
      EXPECT_EQ(found.size(), 1u) << "frame " << i;
      EXPECT_TRUE(
          physics::overlapSphere(behind, 0.01f, engine::LayerMask::everything(), engine::TriggerHits::Collide).empty())
          << "frame " << i;
    }
    engine::destroyImmediate(o);
  }
}

// Between steps a controller's move brings up to date only the movers that may reach it: a body moved
// into its way stops it, bodies moved far away are left behind, and a ray or an overlap that reaches
// them later in the frame finds them where they now stand.
TEST_F(Sync, AMoveBetweenStepsFollowsOnlyWhatItMayMeet) {
  floor();
  SceneObject& player = object("Player", {0, 0, 0});
  auto& cc = player.addComponent<engine::CharacterController>();
  cc.center = {0, 1, 0};
  auto mover = [&](const char* name, const Vec3& at, const Vec3& size) -> SceneObject& {
    SceneObject& o = object(name, at);
    box(o, size);
    o.addComponent<engine::RigidBody>().isKinematic = true;
    return o;
  };
  std::vector<SceneObject*> far;
  for (int i = 0; i < 20; ++i) far.push_back(&mover("Far", {20 + 2 * static_cast<float>(i), 0.5f, 10}, {1, 1, 1}));
  SceneObject& near = mover("Near", {3, 1, 5}, {1, 2, 1});
  frames(2);
  rt.clock().fixedDeltaTime = 0;  // no step from here on: every query comes between steps

  struct Look {
    const char* name;
    bool (*finds)(const Vec3& at);
  };
  const Look looks[] = {
      {"a ray", [](const Vec3& at) { return hitsAt(at); }},
      {"an overlap", [](const Vec3& at) { return !physics::overlapSphere(at, 0.1f).empty(); }},
  };
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    player.transform().setPosition({0, 0, 0});
    near.transform().setPosition({3, 1, 5});
    physics::syncTransforms();
    frames(1);
    near.transform().setPosition({1.2f, 1, 0});
    for (SceneObject* o : far) o->transform().translate({0, 0, 4}, engine::Space::World);
    cc.move({3, 0, 0});
    EXPECT_LT(player.transform().position().x, 0.3f) << "stopped by the body moved into its way";
    // The near body and its box; the far bodies and their boxes are left behind.
    EXPECT_EQ(world().followedLastSync(), 2u);

    const Vec3 now = far.back()->transform().position();
    EXPECT_TRUE(look.finds(now));
    EXPECT_FALSE(look.finds(now - Vec3(0, 0, 4)));
  }
}
// A trigger riding on a falling body (on the body's own object or on a child) is where the body is as
// soon as the step has moved it: a query right after the step finds it there.
TEST_F(Sync, TriggersRidingOnAFallingBodyFollowItAtOnce) {
  SceneObject& crate = object("Crate", {0, 5, 0});
  box(crate, {1, 1, 1});
  auto& own = sphere(crate, 0.6f, true);
  crate.addComponent<engine::RigidBody>();
  SceneObject& sensor = object("Sensor", {0, 6, 0}, &crate);
  auto& child = sphere(sensor, 0.3f, true);
  frames(6, 0.02f);  // falling faster than a centimetre a step from here on
  for (int i = 0; i < 20; ++i) {
    frames(1, 0.02f);
    for (engine::SphereCollider* trigger : {&own, &child}) {
      // Just inside its bottom, which the sphere where it stood a step ago does not reach.
      const Vec3 bottom = trigger->transform().position() - Vec3(0, trigger->radius - 0.01f, 0);
      const auto found =
          physics::overlapSphere(bottom, 0.001f, engine::LayerMask::everything(), engine::TriggerHits::Collide);
      EXPECT_NE(std::find(found.begin(), found.end(), trigger), found.end())
          << trigger->object().name() << ", step " << i;
    }
  }
  EXPECT_LT(crate.transform().position().y, 4) << "it fell";
}

}  // namespace
}  // namespace physicstest
