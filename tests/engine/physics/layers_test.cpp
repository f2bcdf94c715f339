// Layer names, the collision matrix, collider geometry for navigation, and copies through reflection.
#include <cmath>

#include "engine/core/template.h"
#include "engine/core/type.h"
#include "engine/physics/physics_types.h"
#include "physics_fixture.h"

namespace physicstest {
namespace {

// Checks how layers steer physics: a name resolves to a layer number, and the collision matrix
// decides whether bodies, triggers and a character controller meet. The later tests turn to the
// colliders themselves, to the world-space triangles and bounds they give, and to whether their
// fields survive a copy made from a template. Layer names and the matrix live in process-wide
// settings, which the fixture saves on construction and puts back on destruction, so a test may
// edit them without undoing it.
class Layers : public PhysicsTest {};

TEST_F(Layers, LayerNamesFromTheSettings) {
  engine::physicsSettings().layerNames[9] = "Enemy";
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                        {"UI", 5},      {"Enemy", 9},         {"Overlay", -1},       {"", -1}};
  for (const Case& c : cases) EXPECT_EQ(engine::layerFromName(c.name), c.layer) << c.name;
}

// A body on layer 8 falls onto a floor on layer 9 through a trigger on layer 10.
TEST_F(Layers, CollisionMatrixDecidesWhatMeets) {
  struct Case {
    const char* name;
    int off1, off2;  // a layer pair switched off, or -1
    bool landsOnFloor;
    bool triggers;
  };
  const Case cases[] = {
      {"everything collides", -1, -1, true, true},
      {"body and floor apart", 8, 9, false, true},
      {"body and trigger apart", 8, 10, true, false},
  };
  struct Counter : engine::Component {
    int enters = 0;
    void triggerEntered(engine::Collider&) override { ++enters; }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& settings = engine::physicsSettings();
    // The settings outlive a loop pass, so all bits are set again here; otherwise the pair
    // switched off in the second case would still be off in the third.
    settings.collisionMatrix.fill(0xffffffffu);
    if (c.off1 >= 0) settings.setLayersCollide(c.off1, c.off2, false);
    EXPECT_EQ(settings.layersCollide(8, 9), c.off2 != 9);

    SceneObject& floorObject = floor().object();
    floorObject.setLayer(9);
    SceneObject& volume = object("Volume", {0, 1.5f, 0});
    volume.setLayer(10);
    // The volume spans y 1 to 2, between the ball's start at 3 and the floor's top at 0, so the
    // ball has to fall through it before it can land.
    box(volume, {2, 1, 2}, true);
    auto& counter = volume.addComponent<Counter>();
    SceneObject& ball = object("Ball", {0, 3, 0});
    ball.setLayer(8);
    sphere(ball, 0.25f);
    ball.addComponent<engine::RigidBody>();
    runFor(1.5f, 0.02f);
    // A ball resting on the floor has its centre near 0.25, its radius; one that fell through is
    // below 0 by now.
    EXPECT_EQ(ball.transform().position().y > 0, c.landsOnFloor);
    EXPECT_EQ(counter.enters > 0, c.triggers);
    for (SceneObject* o : {&floorObject, &volume, &ball}) engine::destroyImmediate(*o);
  }
}

TEST_F(Layers, ControllersPassThroughLayersTheyDoNotCollideWith) {
  engine::physicsSettings().setLayersCollide(8, 9, false);
  SceneObject& wall = object("Wall", {1.5f, 1, 0});
  box(wall, {0.2f, 4, 4});
  SceneObject& o = object("Player", {0, 0, 0});
  auto& cc = o.addComponent<engine::CharacterController>();
  cc.center = {0, 1, 0};
  // Layers are set after the colliders exist, so the move must go by the layers in force when it
  // is called. The wall fills x 1.4 to 1.6, right in the way.
  o.setLayer(8);
  wall.setLayer(9);
  EXPECT_EQ(cc.move({3, 0, 0}), engine::CollisionFlags::None);
  EXPECT_NEAR(o.transform().position().x, 3, 1e-5f);
}

float area(const std::vector<Vec3>& tris) {
  float a = 0;
  for (size_t i = 0; i < tris.size(); i += 3)
    a += 0.5f * glm::length(glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
  return a;
}

// Every triangle faces away from `inside`.
bool facesOutwards(const std::vector<Vec3>& tris, const Vec3& inside) {
  for (size_t i = 0; i < tris.size(); i += 3) {
    const Vec3 n = glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
    // The normal must point the same way as the line from `inside` to the triangle's centroid. A
    // triangle without area has a zero normal and fails too, but an empty list passes, so callers
    // check for triangles first.
    if (glm::dot(n, (tris[i] + tris[i + 1] + tris[i + 2]) / 3.0f - inside) <= 0) return false;
  }
  return true;
}

TEST_F(Layers, WorldTrianglesAndBounds) {
  SceneObject& o = object("Crate", {1, 2, 3});
  o.transform().setEulerAngles({0, 90, 0});
  o.transform().setLocalScale({2, 1, 1});
  auto& crate = box(o, {1, 2, 3});
  std::vector<Vec3> tris;
  crate.appendWorldTriangles(tris);
  // Six faces of two triangles with three vertices each.
  ASSERT_EQ(tris.size(), 36u);
  // Scaled to 2 x 2 x 3 and turned a quarter about y: x and z swap.
  EXPECT_NEAR(area(tris), 2 * (2 * 2 + 2 * 3 + 2 * 3), 1e-3f);
  EXPECT_TRUE(facesOutwards(tris, {1, 2, 3}));
  const engine::Bounds b = crate.bounds();
  // Extents are half sizes: the local z size of 3 now lies along x and gives 1.5.
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
  const engine::Bounds loose{b.center, b.extents + Vec3(1e-4f)};
  for (const Vec3& p : tris) EXPECT_TRUE(loose.contains(p));

  SceneObject& pill = object("Pill", {0, 0, 0});
  auto& capsule = pill.addComponent<engine::CapsuleCollider>();
  capsule.direction = 2;
  capsule.radius = 0.5f;
  // Height counts the round ends, so 3 gives a half length of 1.5 along z, the axis that direction
  // 2 picks.
  capsule.height = 3;
  auto& ball = sphere(object("Ball", {5, 0, 0}), 1);
  for (engine::Collider* c : {static_cast<engine::Collider*>(&capsule), static_cast<engine::Collider*>(&ball)}) {
    tris.clear();
    c->appendWorldTriangles(tris);
    ASSERT_FALSE(tris.empty());
    const engine::Bounds cb = c->bounds();
    EXPECT_TRUE(facesOutwards(tris, cb.center));
    const engine::Bounds around{cb.center, cb.extents + Vec3(1e-4f)};
    for (const Vec3& p : tris) EXPECT_TRUE(around.contains(p));
  }
  EXPECT_NEAR(capsule.bounds().extents.z, 1.5f, 1e-4f);
  EXPECT_NEAR(capsule.bounds().extents.x, 0.5f, 1e-4f);
}

TEST_F(Layers, TemplateCopiesKeepEveryPhysicsField) {
  engine::registerPhysicsTypes();
  auto source = SceneObject::createDetached("Crate");
  auto& b = source->addComponent<engine::BoxCollider>();
  b.size = {3, 1, 1};
  b.center = {0, 0.5f, 0};
  b.isTrigger = true;
  auto& rb = source->addComponent<engine::RigidBody>();
  rb.mass = 7;
  rb.isKinematic = true;
  rb.freezeRotation = true;
  auto& cc = source->addComponent<engine::CharacterController>();
  cc.stepOffset = 0.1f;
  cc.slopeLimit = 30;
  const engine::Template tmpl(std::move(source));
  // The copy's box spans x -1.5 to 1.5 and y 0 to 1 around z = 5, so the ray at the end, at x 1.4
  // and y 0.9, meets it near its corner, well off the controller's axis.
  SceneObject& copy = engine::instantiate(tmpl, {0, 0, 5}, engine::Quat(1, 0, 0, 0));
  const auto* cb = copy.getComponent<engine::BoxCollider>();
  EXPECT_EQ(cb->size, Vec3(3, 1, 1));
  EXPECT_EQ(cb->center, Vec3(0, 0.5f, 0));
  EXPECT_TRUE(cb->isTrigger);
  const auto* crb = copy.getComponent<engine::RigidBody>();
  EXPECT_EQ(crb->mass, 7);
  EXPECT_TRUE(crb->isKinematic && crb->freezeRotation);
  EXPECT_EQ(copy.getComponent<engine::CharacterController>()->stepOffset, 0.1f);
  EXPECT_EQ(copy.getComponent<engine::CharacterController>()->slopeLimit, 30);
  EXPECT_NE(engine::types::find("MeshCollider"), nullptr);
  // The copy's trigger is in the world: a query that sees triggers finds it.
  EXPECT_TRUE(engine::physics::raycast({1.4f, 0.9f, 0}, {0, 0, 1}, nullptr, 10, engine::physics::defaultQueryMask(),
                                       engine::TriggerHits::Collide));
}

}  // namespace
}  // namespace physicstest
