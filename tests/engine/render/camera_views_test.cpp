// The world half of the draw list: camera views in depth order, what each camera's mask lets it see,
// see-through shapes far to near, and effects that keep their place in the drawing order.
#include <vector>

#include "engine/fx/line_renderer.h"
#include "engine/fx/material.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "render_fixture.h"

namespace {

using engine::CameraClear;
using engine::Color;
using gwtest::RenderTest;

// Names each view by the red of its background, in drawing order. The tests give every camera its
// own red, so one list comparison checks the whole order.
std::vector<float> backgrounds(const engine::DrawList& l) {
  std::vector<float> out;
  for (const engine::CameraView& v : l.cameras) out.push_back(v.background.r);
  return out;
}

// The cameras are made in the order main, weapon, sky but given depths 0, 1 and -1, so the
// expected 0.3, 0.1, 0.2 can't come from creation order.
TEST_F(RenderTest, CamerasDrawInIncreasingDepthAndTheFirstClearsEverything) {
  camera->backgroundColor = {0.1f, 0, 0, 1};
  camera->clearFlags = CameraClear::Nothing;
  auto& weapon = at("Weapon", {}).addComponent<engine::Camera>();
  weapon.backgroundColor = {0.2f, 0, 0, 1};
  weapon.clearFlags = CameraClear::DepthOnly;
  auto& sky = at("Sky", {}).addComponent<engine::Camera>();
  sky.backgroundColor = {0.3f, 0, 0, 1};
  sky.clearFlags = CameraClear::Nothing;

  camera->depth = 0;
  weapon.depth = 1;
  sky.depth = -1;
  const engine::DrawList& l = build();
  EXPECT_EQ(backgrounds(l), (std::vector<float>{0.3f, 0.1f, 0.2f}));
  EXPECT_TRUE(l.cameras[0].clearColor && l.cameras[0].clearDepth);   // the first, whatever its flags
  EXPECT_FALSE(l.cameras[1].clearColor || l.cameras[1].clearDepth);  // Nothing
  EXPECT_FALSE(l.cameras[2].clearColor);                             // DepthOnly
  EXPECT_TRUE(l.cameras[2].clearDepth);

  // Depth is read at every build; equal depths keep the order the cameras were created in.
  sky.depth = 0;
  weapon.depth = -5;
  // Weapon at -5 moves to the front. The main camera and the sky now tie at 0, and the main camera
  // was made first, by the fixture.
  EXPECT_EQ(backgrounds(build()), (std::vector<float>{0.2f, 0.1f, 0.3f}));
}

TEST_F(RenderTest, ACameraSeesOnlyTheLayersOfItsCullingMask) {
  constexpr int kWeapon = 8;
  at("Crate", {0, 0, 5}).addComponent<engine::Renderer>();
  at("Gun", {0, 0, 1}, kWeapon).addComponent<engine::Renderer>();
  // Two points make one segment, which the gun's view shows as six ribbon entries.
  at("Tracer", {0, 0, 1}, kWeapon).addComponent<engine::LineRenderer>().setPositions({{0, 0, 2}, {1, 0, 2}});
  at("Flash", {0, 0, 1}, kWeapon).addComponent<engine::ParticleSystem>().emit(3);
  // Every layer bit but bit 8 is set, so the crate on layer 0 stays visible to this camera.
  camera->cullingMask = {~(1u << kWeapon)};
  auto& weapon = at("WeaponCamera", {}).addComponent<engine::Camera>();
  weapon.depth = 1;
  weapon.cullingMask = engine::LayerMask::of(kWeapon);

  const engine::DrawList& l = build();
  // Both meshes sit once in the shared list, in creation order, and a view refers to them by
  // index: 0 is the crate, 1 the gun.
  ASSERT_EQ(l.meshes.size(), 2u);
  ASSERT_EQ(l.cameras.size(), 2u);
  const engine::CameraView &player = l.cameras[0], &gun = l.cameras[1];
  EXPECT_EQ(player.opaque, std::vector<uint32_t>{0});
  EXPECT_TRUE(player.ribbons.empty());
  EXPECT_TRUE(player.particles.empty());
  EXPECT_EQ(gun.opaque, std::vector<uint32_t>{1});
  EXPECT_EQ(gun.ribbons.size(), 6u);
  ASSERT_EQ(gun.particles.size(), 1u);
  // The three emitted particles arrive as one batch with a count, not as three entries.
  EXPECT_EQ(gun.particles[0].count, 3u);
}

TEST_F(RenderTest, SeeThroughShapesDrawFarToNearAndDissolvedOnesNotAtAll) {
  engine::Material glass;
  glass.color = {1, 1, 1, 0.5f};
  // 5, 15, 10 is neither rising nor falling, so neither creation order nor its reverse passes for
  // a sort by distance.
  for (float z : {5.0f, 15.0f, 10.0f}) at("Glass", {0, 0, z}).addComponent<engine::Renderer>().material = &glass;
  at("Wall", {0, 0, 20}).addComponent<engine::Renderer>();
  auto& ghost = at("Ghost", {0, 0, 3}).addComponent<engine::Renderer>();

  engine::MaterialPropertyBlock block;
  block.setFloat("_DissolveAmount", 1);
  ghost.setPropertyBlock(block);
  const engine::DrawList& l = build();
  ASSERT_EQ(l.meshes.size(), 4u);  // the dissolved ghost is left out
  const engine::CameraView& v = l.cameras[0];
  // The three glass shapes take indices 0 to 2, which leaves 3 for the wall.
  EXPECT_EQ(v.opaque, std::vector<uint32_t>{3});
  std::vector<float> depths;
  // Column 3 of the model matrix is the translation. With the camera at the origin looking along
  // +z, its z is the distance ahead.
  for (uint32_t i : v.transparent) depths.push_back(l.meshes[i].model[3].z);
  EXPECT_EQ(depths, (std::vector<float>{15, 10, 5}));

  block.setFloat("_DissolveAmount", 0.75f);
  ghost.setPropertyBlock(block);
  // The ghost was made last, so it is at the back of the list. Its alpha is 1 - 0.75 = 0.25; at an
  // amount of 1 nothing would be left to draw.
  EXPECT_FLOAT_EQ(build().meshes.back().color.a, 0.25f);
}

// Both effects stand at the same point, so distance can't settle their order and colour tells them
// apart. If switching on again put an effect at the end, the red one would come second.
TEST_F(RenderTest, AnEffectSwitchedOffAndOnKeepsItsPlaceInTheDrawingOrder) {
  auto& first = at("Flash", {0, 0, 5}).addComponent<engine::ParticleSystem>();
  first.startColor = {1, 0, 0, 1};
  auto& second = at("Smoke", {0, 0, 5}).addComponent<engine::ParticleSystem>();
  second.startColor = {0, 0, 1, 1};
  first.object().setActive(false);
  first.object().setActive(true);
  first.emit(1);
  second.emit(1);
  const engine::DrawList& l = build();
  ASSERT_EQ(l.particles.size(), 2u);
  EXPECT_EQ(l.particles[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(l.particles[1].color, (Color{0, 0, 1, 1}));
}

TEST_F(RenderTest, WithoutACameraNothingOfTheWorldIsGathered) {
  at("Crate", {0, 0, 5}).addComponent<engine::Renderer>();
  // Shows that the crate is gathered while the camera is on, so the empty list below is the
  // camera's doing.
  ASSERT_EQ(build().meshes.size(), 1u);
  camera->setEnabled(false);
  const engine::DrawList& l = build();
  EXPECT_TRUE(l.cameras.empty());
  EXPECT_TRUE(l.meshes.empty());
}

}  // namespace
