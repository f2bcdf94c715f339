// Models in the draw list: posed by the nearest animation controller, falling once it stops, and
// dissolving in a pattern rather than fading.
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/fx/model.h"
#include "engine/fx/renderer.h"
#include "render_fixture.h"

namespace {

using gwtest::RenderTest;

class ModelDraws : public RenderTest {
 protected:
  ModelDraws() {
    run.length = 2;
    run.loop = true;
    engine::AnimationLayer layer;
    engine::AnimationState state;
    state.name = "Run";
    state.clip = &run;
    layer.states = {state};
    controller.layers = {layer};
    model.file = "models/zombie.glb";
    auto& zombie = at("Zombie", {0, 0, 5});
    anim = &zombie.addComponent<engine::AnimationController>();
    anim->setController(&controller);
    body = &engine::SceneObject::create("Body", &zombie).addComponent<engine::Renderer>();
    body->shape = engine::PrimitiveShape::None;
    body->model = &model;
  }

  const engine::MeshDraw& drawn() {
    const engine::DrawList& list = build();
    EXPECT_EQ(list.meshes.size(), 1u);
    return list.meshes.at(0);
  }

  engine::AnimationClip run;
  engine::AnimationControllerAsset controller;
  engine::Model model;
  engine::AnimationController* anim = nullptr;
  engine::Renderer* body = nullptr;
};

TEST_F(ModelDraws, AModelShowsTheStateOfTheControllerAboveItAndFallsOnceTheControllerStops) {
  runFor(0.5f);
  const engine::MeshDraw& running = drawn();
  EXPECT_EQ(running.modelAsset, &model);
  EXPECT_EQ(running.pose.clip, "Run");
  EXPECT_NEAR(running.pose.time, 0.25f, 0.01f);  // half a second of a two-second clip
  EXPECT_TRUE(running.pose.loop);

  anim->setEnabled(false);  // as a zombie's death does
  runFor(0.5f);
  const engine::MeshDraw& falling = drawn();
  EXPECT_EQ(falling.pose.clip, "Fall");
  EXPECT_NEAR(falling.pose.time, 0.5f, 0.01f);  // the fall takes a second
  EXPECT_FALSE(falling.pose.loop);
  EXPECT_EQ(falling.pose.from, "Run");  // from the pose it stopped in, blended out by now
  EXPECT_NEAR(falling.pose.fromTime, 0.25f, 0.01f);
  EXPECT_EQ(falling.pose.blend, 1.0f);

  anim->setEnabled(true);  // a pooled zombie comes back running
  EXPECT_EQ(drawn().pose.clip, "Run");
}

TEST_F(ModelDraws, AModelDissolvesWholeUntilItIsGoneWhileAShapeFades) {
  engine::MaterialPropertyBlock block;
  block.setFloat("_DissolveAmount", 0.4f);
  body->setPropertyBlock(block);
  auto& crate = at("Crate", {0, 0, 8}).addComponent<engine::Renderer>();
  crate.setPropertyBlock(block);
  const engine::DrawList& list = build();
  ASSERT_EQ(list.meshes.size(), 2u);
  EXPECT_FLOAT_EQ(list.meshes[0].dissolve, 0.4f);
  EXPECT_EQ(list.meshes[0].color.a, 1.0f);
  EXPECT_NEAR(list.meshes[1].color.a, 0.6f, 1e-6f);
  EXPECT_EQ(list.meshes[1].modelAsset, nullptr);

  block.setFloat("_DissolveAmount", 1);
  body->setPropertyBlock(block);
  crate.setEnabled(false);
  EXPECT_TRUE(build().meshes.empty());
}

}  // namespace
