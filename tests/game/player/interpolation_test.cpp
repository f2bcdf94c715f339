// Objects moved in physics steps and shown between them: the global factor, the blended positions,
// a teleport that is not smoothed, and the transform utilities.
#include "game/player/modular/interpolation.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/settings.h"
#include "game/player/modular/teleport_back_helper.h"
#include "game/player/modular/transform_helper.h"
#include "modular_rig.h"
#include "support/engine_test.h"

namespace {

// Moves its object 1 m along x in every physics step, as a simulated body would.
class StepMover : public engine::Component {
 public:
  void physicsStep() override { transform().translate({1, 0, 0}, engine::Space::World); }
};

class InterpolationTest : public gwtest::EngineTest {
 protected:
  void SetUp() override {
    rt.clock().fixedDeltaTime = 0.1f;
    engine::SceneObject::create("Interpolation").addComponent<InterpolationController>();
    auto& o = engine::SceneObject::create("Body");
    interpolated = &o.addComponent<InterpolatedTransform>();
    o.addComponent<StepMover>();
    o.addComponent<InterpolatedTransformUpdater>();
    body = &o;
  }
  float x() const { return body->transform().position().x; }

  engine::SceneObject* body = nullptr;
  InterpolatedTransform* interpolated = nullptr;
};

TEST_F(InterpolationTest, BeforeAnyStepTheNewerRecordIsShown) {
  rt.frame(0.05f);  // no physics step yet
  EXPECT_FLOAT_EQ(InterpolationController::InterpolationFactor(), 1.0f);
  EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(InterpolationTest, PositionsAtFractionsOfAStep) {
  // Two steps (at 0.1 and 0.2) have moved the body to x = 2; the frames after the second step show the
  // blend of x = 1 (older) and x = 2 (newer) by how far the frame lies past 0.2.
  rt.frame(0.1f);
  rt.frame(0.1f);
  struct Case {
    float frameTime, factor, shown;
  };
  for (const Case& c :
       {Case{0.0f, 0.0f, 1.0f}, Case{0.025f, 0.25f, 1.25f}, Case{0.025f, 0.5f, 1.5f}, Case{0.025f, 0.75f, 1.75f}}) {
    rt.frame(c.frameTime);
    EXPECT_NEAR(InterpolationController::InterpolationFactor(), c.factor, 1e-4f) << "at " << rt.clock().time;
    EXPECT_NEAR(x(), c.shown, 1e-4f) << "at " << rt.clock().time;
  }
  // The next step continues from the newest recorded position, not from the blend shown.
  rt.frame(0.025f);
  EXPECT_NEAR(interpolated->m_lastPositions[interpolated->m_newTransformIndex].x, 3.0f, 1e-4f);
}

TEST_F(InterpolationTest, ForgettingShowsTheObjectStandingStill) {
  rt.frame(0.1f);
  rt.frame(0.1f);
  rt.frame(0.0f);  // shows the older record, x = 1
  interpolated->ForgetPreviousTransforms();
  rt.frame(0.05f);
  EXPECT_NEAR(x(), 1.0f, 1e-4f) << "both records are the present state";
  EXPECT_EQ(interpolated->OldTransformIndex(), 1);
}

TEST_F(InterpolationTest, FullTransformBlendsLocalPositionAndRotationButNotScale) {
  auto& o = engine::SceneObject::create("Gun");
  auto* full = &o.addComponent<InterpolatedTransformFull>();
  rt.frame(0.1f);  // first frame: both records = the rest state
  o.transform().setLocalPosition({0, 0, 2});
  o.transform().setLocalEulerAngles({0, 90, 0});
  o.transform().setLocalScale({3, 3, 3});
  full->LateFixedUpdate();  // the newer record is the moved state
  InterpolationController::m_interpolationFactor = 0.5f;
  full->frame();
  EXPECT_NEAR(o.transform().localPosition().z, 1.0f, 1e-4f);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 3.0f);
}

class TeleportTest : public ModularRigTest {};

TEST_F(TeleportTest, ATeleportThroughTheTriggerLeavesNoBlend) {
  spawnPlayer({0, 0, 0}, 0, false);
  controller->status = Status::crouching;  // a status the frame's own updates leave alone
  statuses.clear();
  auto& pit = box("Pit", {0, 1, 0}, {4, 4, 4});
  pit.getComponent<engine::BoxCollider>()->isTrigger = true;
  pit.addComponent<TeleportBackHelper>().teleportTo = {20, 1.05f, 0};
  Status atReset = Status::idle;
  size_t eventsAtReset = 99;
  core->AddToReset([&] {
    atReset = controller->status;
    eventsAtReset = statuses.size();
  });
  ASSERT_TRUE(runUntil([&] { return position().x > 19; }, 1));
  // From the teleport on, every frame (also between steps) shows the new place, nothing in between.
  for (int i = 0; i < 6; ++i) {
    rt.frame(kDt / 2);
    EXPECT_GT(position().x, 19.9f);
  }
  EXPECT_EQ(atReset, Status::walking);
  EXPECT_EQ(eventsAtReset, 0u) << "the reset raises no status event";
}

TEST_F(TeleportTest, OtherObjectsFallThroughTheTrigger) {
  auto& pit = box("Pit", {0, 1, 0}, {4, 2, 4});
  pit.getComponent<engine::BoxCollider>()->isTrigger = true;
  pit.addComponent<TeleportBackHelper>().teleportTo = {20, 0, 0};
  auto& crate = box("Crate", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
  crate.addComponent<InterpolatedTransform>();
  frames(5, kDt);
  EXPECT_NEAR(crate.transform().position().x, 0.0f, 1e-4f);
}

TEST(TransformHelperTest, ChangeLayersLeavesTheGivenTransformAlone) {
  engine::Runtime rt;
  auto& root = engine::SceneObject::create("Root");
  root.setLayer(3);
  auto& child = engine::SceneObject::create("Child", &root);
  auto& grandchild = engine::SceneObject::create("Grandchild", &child);
  engine::physicsSettings().layerNames[9] = "Overlay";
  TransformHelper::ChangeLayers(root.transform(), "Overlay");
  EXPECT_EQ(root.layer(), 3);
  EXPECT_EQ(child.layer(), 9);
  EXPECT_EQ(grandchild.layer(), 9);
}

TEST(TransformHelperTest, SnapshotsRoundTripAndDeleteAllChildren) {
  engine::Runtime rt;
  auto& root = engine::SceneObject::create("Root");
  root.transform().setPosition({1, 2, 3});
  root.transform().setLocalEulerAngles({0, 30, 0});
  root.transform().setLocalScale({2, 2, 2});
  const TransformData data(root.transform());
  TransformHelper::ResetLocalTransform(root.transform());
  EXPECT_EQ(root.transform().localPosition(), engine::vec3::zero);
  TransformHelper::SetLocalTransformData(root.transform(), data);
  EXPECT_NEAR(root.transform().localEulerAngles().y, 30, 1e-3f);
  EXPECT_EQ(root.transform().localScale(), (engine::Vec3{2, 2, 2}));
  auto& child = engine::SceneObject::create("Child", &root);
  engine::SceneObject::create("Grandchild", &child);
  TransformHelper::DeleteAllChildren(root.transform());
  EXPECT_EQ(root.childCount(), 0u);
}

}  // namespace
