// Cameras: viewport rays, projections back to the screen, the main camera.
#include "engine/fx/camera.h"

#include <string>

#include "engine/core/scene_object.h"
#include "engine/fx/fx_world.h"
#include "engine/fx/screen.h"
#include "support/engine_test.h"

namespace {

class CameraTest : public gwtest::EngineTest {
 protected:
  ~CameraTest() override { engine::screen() = saved; }
  engine::Screen saved = engine::screen();
};

struct RayCase {
  const char* name;
  engine::Vec3 position, euler;  // camera pose
  float fov;
  int width, height;
  engine::Vec3 viewport;
  engine::Vec3 direction;  // expected, unit
};

class ViewportRays : public CameraTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(ViewportRays, StartOnTheNearPlaneAndPassThroughThePoint) {
  const RayCase& c = GetParam();
  engine::screen() = {c.width, c.height};
  auto& obj = engine::SceneObject::create("cam");
  obj.transform().setPosition(c.position);
  obj.transform().setEulerAngles(c.euler);
  auto& cam = obj.addComponent<engine::Camera>();
  cam.fieldOfView = c.fov;

  const engine::Ray ray = cam.viewportPointToRay(c.viewport);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
  EXPECT_NEAR(ray.direction.x, c.direction.x, 1e-4f);
  EXPECT_NEAR(ray.direction.y, c.direction.y, 1e-4f);
  EXPECT_NEAR(ray.direction.z, c.direction.z, 1e-4f);
  // The origin lies on the near plane, in front of the camera.
  const engine::Vec3 forward = obj.transform().forward();
  EXPECT_NEAR(glm::dot(ray.origin - c.position, forward), cam.nearClip, 1e-4f);
  // Projecting a point along the ray lands on the same viewport point.
  const engine::Vec3 back = cam.worldToViewportPoint(ray.point(10));
  EXPECT_NEAR(back.x, c.viewport.x, 1e-4f);
  EXPECT_NEAR(back.y, c.viewport.y, 1e-4f);
  EXPECT_GT(back.z, 10 * glm::dot(ray.direction, forward));
}

// With a 90° field of view the half height of the view at distance 1 is 1; at 2:1 the half width is 2.
const float kDiag = 1.0f / std::sqrt(3.0f);
INSTANTIATE_TEST_SUITE_P(
    Cameras, ViewportRays,
    ::testing::Values(
        RayCase{"CentreLooksForward", {0, 0, 0}, {0, 0, 0}, 60, 1280, 720, {0.5f, 0.5f, 0}, {0, 0, 1}},
        RayCase{"CentreOfATurnedCamera", {3, 1, -2}, {0, 90, 0}, 60, 1280, 720, {0.5f, 0.5f, 0}, {1, 0, 0}},
        RayCase{"PitchedDown", {0, 5, 0}, {90, 0, 0}, 60, 1280, 720, {0.5f, 0.5f, 0}, {0, -1, 0}},
        RayCase{"TopEdgeAtFov90", {0, 0, 0}, {0, 0, 0}, 90, 720, 720, {0.5f, 1, 0}, {0, 0.70710678f, 0.70710678f}},
        RayCase{"TopRightCornerSquare", {0, 0, 0}, {0, 0, 0}, 90, 500, 500, {1, 1, 0}, {kDiag, kDiag, kDiag}},
        RayCase{"LeftEdgeWide", {0, 0, 0}, {0, 0, 0}, 90, 200, 100, {0, 0.5f, 0}, {-0.89442719f, 0, 0.44721360f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenPointsAreViewportPointsInPixels) {
  engine::screen() = {800, 600};
  auto& cam = engine::SceneObject::create("cam").addComponent<engine::Camera>();
  const engine::Vec3 p = cam.worldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(p.x, 400, 1e-3f);
  EXPECT_NEAR(p.y, 300, 1e-3f);
  EXPECT_NEAR(p.z, 5, 1e-5f);
  const engine::Ray a = cam.screenPointToRay({800, 600, 0});
  const engine::Ray b = cam.viewportPointToRay({1, 1, 0});
  EXPECT_NEAR(glm::length(a.direction - b.direction), 0, 1e-6f);
}

TEST_F(CameraTest, ViewAndProjectionPutTheForwardPointAtTheCentreOfClipSpace) {
  auto& obj = engine::SceneObject::create("cam");
  obj.transform().setPosition({1, 2, 3});
  obj.transform().setEulerAngles({0, 90, 0});
  auto& cam = obj.addComponent<engine::Camera>();
  const engine::Vec4 clip = cam.projectionMatrix(cam.aspect()) * cam.viewMatrix() * engine::Vec4(11, 2, 3, 1);
  EXPECT_NEAR(clip.x / clip.w, 0, 1e-5f);
  EXPECT_NEAR(clip.y / clip.w, 0, 1e-5f);
  EXPECT_GT(clip.w, 0);  // in front of the camera
  // A point to the camera's right (its right is -z here) lands on the right of the clip space.
  const engine::Vec4 right = cam.projectionMatrix(cam.aspect()) * cam.viewMatrix() * engine::Vec4(11, 2, 2, 1);
  EXPECT_GT(right.x / right.w, 0);
}

TEST_F(CameraTest, MainIsTheEnabledCameraOnTheActiveObjectTaggedMainCamera) {
  auto& weapon = engine::SceneObject::create("WeaponCamera").addComponent<engine::Camera>();
  auto& playerObj = engine::SceneObject::create("PlayerCamera");
  playerObj.setTag("MainCamera");
  EXPECT_EQ(engine::Camera::main(), nullptr);  // tagged, but no camera yet
  auto& player = playerObj.addComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(), &player);
  player.setEnabled(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  player.setEnabled(true);
  playerObj.setActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  playerObj.setActive(true);
  weapon.depth = 1;
  const auto order = rt.service<engine::FxWorld>().camerasByDepth();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &player);
  EXPECT_EQ(order[1], &weapon);
}

}  // namespace
