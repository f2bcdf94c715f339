// Ray, sweep and overlap queries: what a hit reports, layer masks, triggers, disabled colliders.
#include <algorithm>
#include <cmath>

#include "physics_fixture.h"

namespace physicstest {
namespace {

using engine::LayerMask;
using engine::RaycastHit;
using engine::TriggerHits;
namespace physics = engine::physics;

// Fires rays, sweeps and overlap spheres at small scenes and compares what they report with
// distances worked out by hand. Most tests build a few colliders, then run a table of cases
// against them, with the shapes placed so that a wrong answer gives a different collider or
// distance. Queries may follow directly on adding a collider, but a collider that was moved or
// reshaped is looked for after a sync or a frame. Trigger handling comes from the process-wide
// settings unless the query itself overrides it, and the fixture restores those settings after the
// test.
class Queries : public PhysicsTest {};

// A body with a collider on its own object and one on a child, and a plain object whose collider
// sits on a child: the hit's transform is the body's, else the collider's own object.
TEST_F(Queries, HitReportsColliderOwnerBodyAndTransform) {
  SceneObject& body = object("Body", {0, 0, 10});
  auto& rb = body.addComponent<engine::RigidBody>();
  rb.isKinematic = true;
  box(body, {1, 1, 1});
  // The helper sets world positions after parenting, so this box stands at x = 3, not at an offset
  // added to the body's place.
  SceneObject& limb = object("Limb", {3, 0, 10}, &body);
  box(limb, {1, 1, 1});
  SceneObject& prop = object("Prop", {-3, 0, 0});
  SceneObject& part = object("Part", {-3, 0, 10}, &prop);
  box(part, {1, 1, 1});

  struct Case {
    const char* name;
    float x;
    SceneObject* colliderObject;
    SceneObject* transformObject;
    engine::RigidBody* body;
  };
  const Case cases[] = {
      {"collider on the body", 0, &body, &body, &rb},
      {"collider on a child of the body", 3, &limb, &body, &rb},
      {"static collider on a child", -3, &part, &part, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({c.x, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(&hit.collider->object(), c.colliderObject);
    EXPECT_EQ(&hit.transform->object(), c.transformObject);
    EXPECT_EQ(hit.rigidBody, c.body);
    EXPECT_EQ(hit.collider->attachedRigidBody(), c.body);
    // The boxes are centred at z = 10 and 1 deep, so their near faces lie at 9.5, with a normal
    // pointing back at the ray.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST_F(Queries, LayerMasksAndTheIgnoreRaycastLayer) {
  const int layers[] = {0, engine::kIgnoreRaycastLayer, 8};
  for (int i = 0; i < 3; ++i) {
    // The walls stand 3 apart and are 1 wide, so a ray, a swept sphere or an overlap aimed at one
    // cannot touch its neighbour, and a hit depends on the mask alone.
    SceneObject& wall = object("Wall", {static_cast<float>(i) * 3, 0, 5});
    wall.setLayer(layers[i]);
    box(wall, {1, 1, 1});
  }
  struct Case {
    int wall;  // index into layers
    LayerMask mask;
    bool hit;
  };
  // The default mask leaves out the ignore-raycast layer, while an explicit mask of everything
  // still finds the wall on it.
  const Case cases[] = {
      {0, physics::defaultQueryMask(), true}, {1, physics::defaultQueryMask(), false},
      {2, physics::defaultQueryMask(), true}, {1, LayerMask::everything(), true},
      {0, LayerMask::of(8), false},           {2, LayerMask::of(8), true},
      {2, LayerMask::none(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << layers[c.wall] << " mask " << c.mask.bits);
    const Vec3 origin(static_cast<float>(c.wall) * 3, 0, 0);
    EXPECT_EQ(physics::raycast(origin, {0, 0, 1}, nullptr, engine::kInfinity, c.mask), c.hit);
    EXPECT_EQ(physics::sphereCast(origin, 0.2f, {0, 0, 1}, nullptr, engine::kInfinity, c.mask), c.hit);
    // The sphere sits at the wall's centre, so an empty result can come from the mask but not from
    // a miss.
    const auto found = physics::overlapSphere({origin.x, 0, 5}, 0.2f, c.mask);
    EXPECT_EQ(found.size(), c.hit ? 1u : 0u);
  }
}

// A trigger volume stands in front of a solid wall.
TEST_F(Queries, TriggersAreIgnoredUnlessTheSettingOrTheQueryAsks) {
  auto& volume = box(object("Volume", {0, 0, 3}), {2, 2, 2}, true);
  auto& wall = box(object("Wall", {0, 0, 8}), {4, 4, 1});
  struct Case {
    bool setting;
    TriggerHits triggers;
    engine::Collider* expected;
  };
  // UseSetting follows queriesHitTriggers; Collide and Ignore overrule it, which is why the last
  // two cases set the opposite value. The volume's face at z = 2 comes before the wall's at 7.5,
  // so the nearest hit shows whether triggers counted.
  const Case cases[] = {
      {false, TriggerHits::UseSetting, &wall},
      {true, TriggerHits::UseSetting, &volume},
      {false, TriggerHits::Collide, &volume},
      {true, TriggerHits::Ignore, &wall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "setting " << c.setting << " mode " << static_cast<int>(c.triggers));
    engine::physicsSettings().queriesHitTriggers = c.setting;
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, physics::defaultQueryMask(), c.triggers));
    EXPECT_EQ(hit.collider, c.expected);
    ASSERT_TRUE(physics::sphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, &hit, 100, physics::defaultQueryMask(), c.triggers));
    EXPECT_EQ(hit.collider, c.expected);
    // This sphere reaches z 2.5 to 3.5, inside the volume and far from the wall, so it finds one
    // collider or none.
    const auto inVolume = physics::overlapSphere({0, 0, 3}, 0.5f, LayerMask::everything(), c.triggers);
    EXPECT_EQ(inVolume.size(), c.expected == &volume ? 1u : 0u);
  }
}

TEST_F(Queries, DisabledInactiveAndDestroyedCollidersAreNotHit) {
  box(object("Back", {0, 0, 10}), {4, 4, 1});
  struct Case {
    const char* name;
    // Plain function pointers, which the lambdas convert to because they capture nothing; the
    // object and the collider are passed in instead.
    void (*off)(SceneObject&, engine::Collider&);
    void (*on)(SceneObject&, engine::Collider&);
  };
  const Case cases[] = {
      {"collider disabled", [](SceneObject&, engine::Collider& c) { c.setEnabled(false); },
       [](SceneObject&, engine::Collider& c) { c.setEnabled(true); }},
      {"object inactive", [](SceneObject& o, engine::Collider&) { o.setActive(false); },
       [](SceneObject& o, engine::Collider&) { o.setActive(true); }},
      {"parent inactive", [](SceneObject& o, engine::Collider&) { o.parent()->setActive(false); },
       [](SceneObject& o, engine::Collider&) { o.parent()->setActive(true); }},
  };
  SceneObject& holder = object("Holder", {0, 0, 0});
  SceneObject& front = object("Front", {0, 0, 5}, &holder);
  auto& collider = box(front, {2, 2, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    c.off(front, collider);
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.transform->object().name(), "Back");
    EXPECT_TRUE(physics::overlapSphere({0, 0, 5}, 0.5f).empty());
    // Switching back on proves that the collider returns to the world, and leaves it in place for
    // the next case.
    c.on(front, collider);
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.collider, &collider);
  }
  // The frame that follows gives the destruction time to take effect before the ray is cast.
  engine::destroy(front);
  frames(1);
  RaycastHit hit;
  ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.transform->object().name(), "Back");
}

// A camera inside the player's capsule shoots past it.
TEST_F(Queries, RaysStartingInsideAColliderPassThroughIt) {
  SceneObject& player = object("Player", {0, 0, 0});
  player.addComponent<engine::CharacterController>().center = {0, 1, 0};
  box(object("Crate", {5, 1, 0}), {2, 2, 2});
  sphere(object("Ball", {-5, 1, 0}), 1);
  box(object("Wall", {0, 1, 10}), {20, 2, 1});
  // One start inside the controller's capsule, one inside the box and one inside the sphere, since
  // each shape has to let the ray out.
  for (const Vec3& from : {Vec3(0, 1.5f, 0), Vec3(5, 1, 0), Vec3(-5, 1, 0)}) {
    SCOPED_TRACE(from.x);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast(from, {0, 0, 1}, &hit));
    EXPECT_EQ(hit.transform->object().name(), "Wall");
    // A single hit means that the shape around the origin is left out of the full list as well,
    // not just passed over as the nearest.
    EXPECT_EQ(physics::raycastAll(from, {0, 0, 1}).size(), 1u);
  }
}

TEST_F(Queries, DirectionLengthAndDistanceLimits) {
  box(object("Wall", {0, 0, 10}), {4, 4, 1});
  struct Case {
    Vec3 direction;
    float maxDistance;
    bool hit;
  };
  // The direction is normalised, so the limit is in world units: a direction of length 0.01 with a
  // limit of 9.6 still reaches the face at 9.5, and a limit of 9.4 falls short. A zero direction
  // gives no hit.
  const Case cases[] = {
      {{0, 0, 1}, engine::kInfinity, true},  {{0, 0, 25}, engine::kInfinity, true},
      {{0, 0, 0.01f}, 9.6f, true},           {{0, 0, 1}, 9.4f, false},
      {{0, 0, 0}, engine::kInfinity, false}, {{0, 0, -1}, engine::kInfinity, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction z " << c.direction.z << " max " << c.maxDistance);
    RaycastHit hit;
    ASSERT_EQ(physics::raycast({0, 0, 0}, c.direction, &hit, c.maxDistance), c.hit);
    if (c.hit) {
      EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    }
  }
}

TEST_F(Queries, RaycastAllReportsEveryColliderNearestFirst) {
  // Created out of order, so that a list in order of creation would fail the checks below. A slab
  // 0.5 thick at z = 4 has its near face at 3.75.
  for (float z : {12.0f, 4.0f, 8.0f}) box(object("Slab", {0, 0, z}), {2, 2, 0.5f});
  const auto hits = physics::raycastAll({0, 0, 0}, {0, 0, 2});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].distance, 3.75f, 1e-3f);
  EXPECT_NEAR(hits[1].distance, 7.75f, 1e-3f);
  EXPECT_NEAR(hits[2].distance, 11.75f, 1e-3f);
  EXPECT_TRUE(physics::raycastAll({0, 0, 0}, {0, 0, 1}, 5.0f).size() == 1u);
}

TEST_F(Queries, SweepsReportTravelledDistanceAndSkipWhatTheyStartIn) {
  box(object("Wall", {0, 0, 10}), {4, 4, 1});
  box(object("Around", {0, 0, 0}), {1, 1, 1});  // the sweeps start inside this one
  RaycastHit hit;
  ASSERT_TRUE(physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 3}, &hit));
  // Distance is how far the sphere's centre travels, and the point is where it touches: the face
  // at 9.5 less the radius 0.5 gives 9.0. The capsule below, with radius 0.25, travels 9.25 for
  // the same reason.
  EXPECT_NEAR(hit.distance, 9.0f, 0.01f);
  EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
  EXPECT_EQ(hit.transform->object().name(), "Wall");
  ASSERT_TRUE(physics::capsuleCast({0, -0.5f, 0}, {0, 0.5f, 0}, 0.25f, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 9.25f, 0.01f);
  // The sphere needs 9.0 to touch the wall, so a limit of 8.9 stops it just before.
  EXPECT_FALSE(physics::sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, nullptr, 8.9f));
  // A capsule lying across passes beside a narrow post that a standing one hits.
  box(object("Post", {3, 0, 5}), {0.2f, 4, 0.2f});
  // The lying capsule spans x 2 to 4 and meets the post, which fills x 2.9 to 3.1. The limit of 6
  // keeps the wall behind out of reach.
  EXPECT_TRUE(physics::capsuleCast({2, 0, 0}, {4, 0, 0}, 0.2f, {0, 0, 1}, &hit, 6));
  // The standing capsule at x = 1.5 reaches no further than 1.7 and misses the post.
  EXPECT_FALSE(physics::capsuleCast({1.5f, -1, 0}, {1.5f, 1, 0}, 0.2f, {0, 0, 1}, nullptr, 6));
}

TEST_F(Queries, OverlapSphereListsEachColliderOnce) {
  SceneObject& body = object("Body", {0, 0, 0});
  body.addComponent<engine::RigidBody>().isKinematic = true;
  auto& a = box(body, {1, 1, 1});
  auto& b = sphere(object("Child", {0.8f, 0, 0}, &body), 0.5f);
  auto& far = box(object("Far", {5, 0, 0}), {1, 1, 1});
  // The sphere spans x -0.1 to 0.9, touching the box that ends at 0.5 and the child sphere that
  // begins at 0.3. Both belong to one body, yet both are listed.
  auto found = physics::overlapSphere({0.4f, 0, 0}, 0.5f);
  // Sorted by address on both sides, so the comparison does not depend on the order in which the
  // query lists them.
  std::sort(found.begin(), found.end());
  std::vector<engine::Collider*> expected{&a, &b};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  // Touching is enough: the sphere ends at 4.6, just past the box's near side at 4.5, though its
  // centre is outside.
  const auto touching = physics::overlapSphere({3.6f, 0, 0}, 1.0f);
  EXPECT_EQ(touching, std::vector<engine::Collider*>{&far});
}

TEST_F(Queries, MovedAndResizedCollidersAreSeenOnceSynced) {
  SceneObject& o = object("Mover", {0, 0, 5});
  auto& b = box(o, {1, 1, 1});
  ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}));
  o.transform().setPosition({10, 0, 5});
  physics::syncTransforms();
  EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 0, 1}));
  o.transform().setPosition({0, 0, 5});
  // A depth of 3 around z = 5 brings the near face to 3.5; doubling the z scale later makes it 6
  // deep and brings the face to 2.0.
  b.size = {1, 1, 3};
  frames(1);
  RaycastHit hit;
  ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  o.transform().setLocalScale({1, 1, 2});
  frames(1);
  ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

// Every field a shape is made of, changed on a placed collider, is seen at the next sync.
TEST_F(Queries, ShapeFieldsChangedAfterPlacingAreSeenOnceSynced) {
  struct Case {
    const char* name;
    engine::Collider& (*make)(SceneObject&);
    void (*change)(engine::Collider&);
    float before, after;  // distance from the origin to the shape along +z (-1: missed); it stands at z = 5
  };
  // The expected distances follow from where the near surface lies. A capsule of radius 0.5 and
  // height 2 gives 4.5 while upright, but 5 - 1 = 4.0 once it lies along z, and 3.0 when its
  // height grows to 4.
  const Case cases[] = {
      {"box centre",
       [](SceneObject& o) -> engine::Collider& {
         return box(o, {1, 1, 1});
       },
       [](engine::Collider& c) {
         c.center = {0, 0, -1};
       },
       4.5f, 3.5f},
      {"sphere radius", [](SceneObject& o) -> engine::Collider& { return sphere(o, 0.5f); },
       [](engine::Collider& c) { static_cast<engine::SphereCollider&>(c).radius = 1.5f; }, 4.5f, 3.5f},
      {"capsule direction",
       [](SceneObject& o) -> engine::Collider& { return o.addComponent<engine::CapsuleCollider>(); },
       [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).direction = 2; }, 4.5f, 4.0f},
      {"capsule height",
       [](SceneObject& o) -> engine::Collider& {
         auto& k = o.addComponent<engine::CapsuleCollider>();
         k.direction = 2;
         return k;
       },
       [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).height = 4; }, 4.0f, 3.0f},
      {"capsule radius", [](SceneObject& o) -> engine::Collider& { return o.addComponent<engine::CapsuleCollider>(); },
       [](engine::Collider& c) { static_cast<engine::CapsuleCollider&>(c).radius = 0.75f; }, 4.5f, 4.25f},
      {"controller radius",
       [](SceneObject& o) -> engine::Collider& { return o.addComponent<engine::CharacterController>(); },
       [](engine::Collider& c) { static_cast<engine::CharacterController&>(c).radius = 1.5f; }, 4.5f, 3.5f},
      {"controller height",
       [](SceneObject& o) -> engine::Collider& {
         auto& cc = o.addComponent<engine::CharacterController>();
         // The lower end sphere is centred at y 0.4, so the ray at y 0 meets it sqrt(0.25 - 0.16)
         // = 0.3 before z = 5, at 4.7. At height 1 the shape shrinks to a sphere of radius 0.5
         // around y 0.9, whose bottom at 0.4 is above the ray.
         cc.center = {0, 0.9f, 0};  // the ray passes through the lower end sphere, 0.4 below its centre
         return cc;
       },
       [](engine::Collider& c) { static_cast<engine::CharacterController&>(c).height = 1; }, 4.7f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& o = object("Shape", {0, 0, 5});
    engine::Collider& collider = c.make(o);
    // One frame places the shape as made, so the change below is made to a collider already in the
    // world.
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.distance, c.before, 1e-2f);  // rays into curved shapes are a little short
    c.change(collider);
    frames(1);
    const bool hits = physics::raycast({0, 0, 0}, {0, 0, 1}, &hit);
    EXPECT_EQ(hits, c.after >= 0);
    if (hits && c.after >= 0) {
      EXPECT_NEAR(hit.distance, c.after, 1e-2f);
    }
    // The next shape stands in the same spot, so this one has to be gone at once.
    engine::destroyImmediate(o);
  }
}

TEST_F(Queries, StaticMeshIsHitFromItsFrontOnly) {
  auto& mesh = object("Gate", {0, 0, 5}).addComponent<engine::MeshCollider>();
  // One square whose front (the side cross(b - a, c - a) points to) faces the origin.
  mesh.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  // For the first triangle b - a is (0, 2, 0) and c - a is (2, 2, 0), so the cross product is (0,
  // 0, -4), which points towards the origin. Reversing the index order would turn the front away.
  mesh.indices = {0, 1, 2, 0, 2, 3};
  // The vertices are filled in after the component was added, so the collider is switched off and
  // on to enter the world with them.
  mesh.setEnabled(false);
  mesh.setEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, &hit));
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_FALSE(physics::raycast({0, 0, 10}, {0, 0, -1}));
}

// A scene load places hundreds of colliders at once (and the world rebuilds its broadphase tree).
TEST_F(Queries, LargeLevelsAnswerLikeSmallOnes) {
  std::vector<engine::BoxCollider*> tiles;
  for (int x = 0; x < 20; ++x)
    for (int z = 0; z < 20; ++z) tiles.push_back(&box(object("Tile", {x * 2.0f, -0.5f, z * 2.0f}), {2, 1, 2}));
  SceneObject& ball = object("Ball", {10, 3, 10});
  sphere(ball, 0.5f);
  ball.addComponent<engine::RigidBody>();
  struct Case {
    Vec3 origin, direction;
    engine::Collider* expected;
    float distance;
  };
  // The slanted ray covers 9 along x to reach the side at x = -1, where its height is 0.2 - 0.9 =
  // -0.7, within the tile. Its length there is 9 times sqrt(1 + 0.01).
  const Case cases[] = {
      {{0, 5, 0}, {0, -1, 0}, tiles[0], 5},
      {{38, 5, 38}, {0, -1, 0}, tiles[399], 5},
      {{-10, 0.2f, 0}, {1, -0.1f, 0}, tiles[0], 9 * std::sqrt(1.01f)},  // into the side of the first tile
      {{41, 5, 41}, {0, -1, 0}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.z);
    RaycastHit hit;
    ASSERT_EQ(physics::raycast(c.origin, c.direction, &hit), c.expected != nullptr);
    if (!c.expected) continue;
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
  runFor(2.0f, 0.02f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  // Each row has 20 tiles, so even indices are those with an even z step: the tile at z = 0 goes
  // and the one at z = 2 stays.
  for (size_t i = 0; i < tiles.size(); i += 2) engine::destroy(tiles[i]->object());
  frames(1, 0.02f);
  EXPECT_FALSE(physics::raycast({0, 5, 0}, {0, -1, 0}));
  EXPECT_TRUE(physics::raycast({0, 5, 2}, {0, -1, 0}));
}

}  // namespace
}  // namespace physicstest
