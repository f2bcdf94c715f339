// Materials, property blocks, renderers, line and trail renderers.
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/material.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"
#include "support/engine_test.h"

namespace {

using RenderState = gwtest::EngineTest;

TEST_F(RenderState, MaterialParametersByName) {
  engine::Material m;
  m.setFloat("_DissolveAmount", 0.25f);
  m.setColor("_Color", engine::colors::red);
  m.setColor("_EmissionColor", {0, 1, 0, 1});
  EXPECT_FLOAT_EQ(m.getFloat("_DissolveAmount"), 0.25f);
  // The name leads to the color field and not to a separate entry, so code that writes the field
  // and code that uses the name see the same value.
  EXPECT_EQ(m.color, engine::colors::red);  // "_Color" is the material's colour
  EXPECT_EQ(m.getColor("_EmissionColor"), engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(m.hasColor("_Color"));
  EXPECT_FALSE(m.hasFloat("_Glossiness"));
  // Reading a name that was never set gives 0 and adds nothing; the size check at the end would
  // count an added entry.
  EXPECT_EQ(m.getFloat("_Glossiness"), 0.0f);
  // Setting a name again replaces its value, so the list of floats stays at one entry.
  m.setFloat("_DissolveAmount", 0.5f);
  EXPECT_EQ(m.floats.size(), 1u);
}

// Looks a value up in the order the renderer uses: its own block, then the material, then the
// fallback given by the caller. Both renderers share one material, so a write that reached the
// material would show on b.
TEST_F(RenderState, APropertyBlockOverridesTheMaterialForOneRendererOnly) {
  engine::Material body;
  body.setFloat("_DissolveAmount", 0);
  auto& a = engine::SceneObject::create("a").addComponent<engine::Renderer>();
  auto& b = engine::SceneObject::create("b").addComponent<engine::Renderer>();
  a.material = b.material = &body;

  engine::MaterialPropertyBlock block;
  // A renderer without a block hands back an empty one, so callers can read, change and set
  // without asking first whether a block exists.
  a.getPropertyBlock(block);
  EXPECT_TRUE(block.isEmpty());
  block.setFloat("_DissolveAmount", 0.3f);
  a.setPropertyBlock(block);

  engine::MaterialPropertyBlock readBack;
  a.getPropertyBlock(readBack);
  EXPECT_FLOAT_EQ(readBack.getFloat("_DissolveAmount"), 0.3f);
  EXPECT_FLOAT_EQ(a.floatProperty("_DissolveAmount"), 0.3f);
  EXPECT_FLOAT_EQ(b.floatProperty("_DissolveAmount"), 0.0f);
  EXPECT_FLOAT_EQ(body.getFloat("_DissolveAmount"), 0.0f);
  // Neither a block nor the material has this name, so the caller's 7 comes back.
  EXPECT_FLOAT_EQ(b.floatProperty("_Missing", 7), 7.0f);

  // Reading again into a copy: changed here, it gets the renderer's values back; unchanged, it follows
  // a change on the renderer.
  readBack.setFloat("_DissolveAmount", 0.9f);
  // The 0.9 was written to the caller's block alone and never set on the renderer, so reading
  // again must overwrite it with 0.3.
  a.getPropertyBlock(readBack);
  EXPECT_FLOAT_EQ(readBack.getFloat("_DissolveAmount"), 0.3f);
  block.setFloat("_DissolveAmount", 0.6f);
  a.setPropertyBlock(block);
  // readBack has not been touched since the last read, so a shortcut that skips the copy for an
  // unchanged block must still notice that the renderer's values have moved on from 0.3 to 0.6.
  a.getPropertyBlock(readBack);
  EXPECT_FLOAT_EQ(readBack.getFloat("_DissolveAmount"), 0.6f);
}

// The first call to materialInstance() copies the shared material and puts the copy in its place
// on this renderer; later calls return the same copy.
TEST_F(RenderState, AMaterialInstanceIsThisRenderersOwnCopy) {
  engine::Material shared;
  shared.setAssetName("Overlay");
  shared.color = {1, 1, 1, 1};
  auto& obj = engine::SceneObject::create("scope");
  auto& r = obj.addComponent<engine::Renderer>();
  r.setSharedMaterials({&shared});
  auto& other = engine::SceneObject::create("other").addComponent<engine::Renderer>();
  other.material = &shared;

  engine::Material& mine = r.materialInstance();
  EXPECT_EQ(&r.materialInstance(), &mine);  // made once
  EXPECT_EQ(r.material, &mine);
  // Both ways of reaching the material must lead to the instance, or a change made through one
  // would not show through the other.
  EXPECT_EQ(r.sharedMaterials[0], &mine);
  EXPECT_EQ(mine.assetName(), "Overlay (Instance)");
  // Halves the alpha through the instance. The other renderer and the shared material keep 1,
  // which proves the copy is separate.
  mine.setColor("_Color", engine::withAlpha(mine.getColor("_Color"), 0.5f));
  EXPECT_FLOAT_EQ(r.drawColor().a, 0.5f);
  EXPECT_FLOAT_EQ(other.drawColor().a, 1.0f);
  EXPECT_FLOAT_EQ(shared.color.a, 1.0f);

  // A copy of the object keeps a valid material after the original is gone.
  auto& copy = engine::instantiate(obj);
  // The instance was made for the original renderer. If the copied object merely pointed at it,
  // that pointer would dangle once the original is destroyed; the alpha of 0.5 shows that the
  // changed values came along too.
  engine::destroy(obj);
  frames(1);
  ASSERT_NE(copy.getComponent<engine::Renderer>()->material, nullptr);
  EXPECT_FLOAT_EQ(copy.getComponent<engine::Renderer>()->drawColor().a, 0.5f);
}

TEST_F(RenderState, WithoutAMaterialARendererDrawsItsColour) {
  auto& r = engine::SceneObject::create("box").addComponent<engine::Renderer>();
  r.color = {0.2f, 0.4f, 0.6f, 1};
  EXPECT_EQ(r.drawColor(), r.color);
  // An instance made where there was no material takes over the renderer's colour, so asking for
  // one does not change how the object looks.
  EXPECT_EQ(r.materialInstance().color, r.color);
}

TEST_F(RenderState, LinePositionsByIndex) {
  auto& obj = engine::SceneObject::create("Muzzle");
  obj.transform().setPosition({0, 1, 0});
  auto& line = obj.addComponent<engine::LineRenderer>();
  line.setPositionCount(2);
  line.setPosition(0, {1, 2, 3});
  line.setPosition(1, {4, 5, 6});
  // With a count of 2 the valid indices are 0 and 1. Writing past the end is logged and dropped;
  // it does not grow the line.
  line.setPosition(2, {7, 8, 9});
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.getPosition(1), engine::Vec3(4, 5, 6));
  EXPECT_EQ(engine::log::count("line renderer on Muzzle: position 2 is out of range (count 2)"), 1);
  // The stored points are now read as relative to the object: (1, 2, 3) plus its position (0, 1,
  // 0) gives (1, 3, 3).
  line.useWorldSpace = false;
  EXPECT_EQ(line.worldPositions()[0], engine::Vec3(1, 3, 3));
}

TEST_F(RenderState, LineWidthsFollowTheCurveWhenItHasKeys) {
  auto& line = engine::SceneObject::create("l").addComponent<engine::LineRenderer>();
  line.startWidth = 1;
  line.endWidth = 0;
  // Without keys the width runs straight from start to end: a quarter of the way from 1 to 0 is
  // 0.75.
  EXPECT_FLOAT_EQ(line.widthAt(0.25f), 0.75f);
  line.widthCurve = engine::Curve::linear(0, 2, 1, 4);
  line.widthMultiplier = 0.5f;
  // The curve goes from 2 to 4, so its middle is 3, and the multiplier halves that to 1.5. The
  // start and end widths no longer count.
  EXPECT_FLOAT_EQ(line.widthAt(0.5f), 1.5f);
}

// Points carry an age. Those from the loop are laid at 0.1, 0.2 and 0.3 s, a metre apart and so
// beyond the 0.5 minimum, and they expire one by one in the frames after it.
TEST_F(RenderState, TrailsLayPointsAsTheObjectMovesForgetOldOnesAndClear) {
  rt.clock().fixedDeltaTime = 0;
  auto& obj = engine::SceneObject::create("ShootTrail");
  auto& trail = obj.addComponent<engine::TrailRenderer>();
  trail.time = 0.25f;
  trail.minVertexDistance = 0.5f;
  for (int i = 0; i < 3; ++i) {
    obj.transform().setPosition({static_cast<float>(i), 0, 0});
    rt.frame(0.1f);
  }
  EXPECT_EQ(trail.positionCount(), 3);
  rt.frame(0.1f);  // not moved: no new point, and the first is older than 0.25 s
  EXPECT_EQ(trail.positionCount(), 2);
  obj.transform().setPosition({2.2f, 0, 0});  // closer than minVertexDistance
  rt.frame(0.1f);
  // At 0.5 s the second point is 0.3 s old and drops out, while the move of 0.2 lays no new one,
  // which leaves the last.
  EXPECT_EQ(trail.positionCount(), 1);
  trail.clear();
  // With emitting off, even a jump far beyond the minimum distance lays no point, so the cleared
  // trail stays empty.
  trail.emitting = false;
  obj.transform().setPosition({9, 0, 0});
  rt.frame(0.1f);
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
