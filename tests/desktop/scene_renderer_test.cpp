// The scene renderer in a small off-screen window (Mesa's software renderer): a dissolving model loses
// pixels, and the sun's shadow map moves in whole map pixels and is drawn again only where what it
// holds changes.
#include "desktop/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "desktop/gl_api.h"
#include "desktop/shadow_map.h"
#include "engine/fx/model.h"
#include "engine/fx/renderer.h"
#include "engine/render/draw_list.h"
#include "support/test_window.h"

namespace {

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = gwtest::openTestWindow(160, 120, error);
    if (!window) GTEST_SKIP() << "no window: " << error;
  }

  std::unique_ptr<desktop::Window> window;
};

// Pixels of a frame that are not the background's colour.
int covered(const desktop::Image& image, const engine::Color& background) {
  int n = 0;
  for (size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    const int r = image.rgb[i], g = image.rgb[i + 1], b = image.rgb[i + 2];
    if (std::abs(r - static_cast<int>(background.r * 255)) + std::abs(g - static_cast<int>(background.g * 255)) +
            std::abs(b - static_cast<int>(background.b * 255)) >
        12)
      ++n;
  }
  return n;
}

TEST_F(SceneRendererTest, ADissolvingModelLosesPixels) {
  desktop::RendererSettings rs;
  // The content folder as the game finds it: $GW_CONTENT_DIR, else ./content.
  const char* dir = std::getenv("GW_CONTENT_DIR");
  rs.contentDir = dir ? dir : "content";
  std::string error;
  auto renderer = desktop::SceneRenderer::create(rs, error);
  ASSERT_TRUE(renderer) << error;
  engine::Model crate;
  crate.file = "models/crate.glb";

  // A crate 3 m in front of a camera at the origin looking along +z.
  engine::DrawList list;
  list.width = window->width();
  list.height = window->height();
  engine::CameraView& cam = list.cameras.emplace_back();
  cam.viewProjection = glm::perspective(glm::radians(60.0f), 160.0f / 120, 0.1f, 100.0f) *
                       glm::scale(engine::Mat4(1.0f), engine::Vec3(1, 1, -1));
  cam.background = {0.1f, 0.1f, 0.15f, 1};
  cam.opaque = {0};
  engine::MeshDraw& draw = list.meshes.emplace_back();
  draw.shape = engine::PrimitiveShape::None;
  draw.color = {1, 1, 1, 1};
  draw.model = glm::translate(engine::Mat4(1.0f), engine::Vec3(0, -0.4f, 3));
  draw.modelAsset = &crate;

  auto frame = [&](float dissolve) {
    draw.dissolve = dissolve;
    window->beginFrame();
    renderer->draw(list);
    desktop::Image image;
    window->present(&image);
    return covered(image, cam.background);
  };
  const int whole = frame(0), half = frame(0.5f), gone = frame(0.99f);
  EXPECT_GT(whole, 500);
  EXPECT_LT(half, whole * 0.8);
  EXPECT_GT(half, whole * 0.2);
  EXPECT_LT(gone, whole * 0.05);
}

// One triangle on the GPU, for casters.
struct Triangle {
  GLuint vao = 0, vbo = 0, ebo = 0;
  Triangle() {
    const float vertices[] = {-0.5f, 0, 0, 0.5f, 0, 0, 0, 1, 0};
    const uint32_t indices[] = {0, 1, 2};
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ebo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
  }
  ~Triangle() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

const engine::Vec3 kSun = glm::normalize(engine::Vec3{0.3f, -1, 0.4f});
const engine::Vec3 kForward{0, 0, 1};

TEST_F(SceneRendererTest, TheShadowMapIsDrawnAgainWhereWhatItHoldsChanges) {
  std::string error;
  auto map = desktop::ShadowMap::create(false, 1024, error);
  ASSERT_TRUE(map) << error;
  const Triangle t;
  auto at = [&](engine::Vec3 p) { return desktop::ShadowCaster{t.vao, 3, glm::translate(engine::Mat4(1.0f), p), 1}; };
  // A caster that moves near the viewer, one that stays 15 m off to the side and one 300 m away.
  struct Step {
    const char* what;
    engine::Vec3 eye;
    engine::Vec3 moving, far;
    int drawn;
  };
  const engine::Vec3 still{-15, 0, 20};
  const Step steps[] = {
      {"the first map: the caster 300 m away is outside it", {0, 1.6f, 0}, {0, 0, 5}, {300, 0, 0}, 2},
      {"nothing changed", {0, 1.6f, 0}, {0, 0, 5}, {300, 0, 0}, 0},
      {"only the caster outside moved", {0, 1.6f, 0}, {0, 0, 5}, {300, 0, 9}, 0},
      {"the caster near the viewer moved: its part of the map only", {0, 1.6f, 0}, {0.5f, 0, 5}, {300, 0, 9}, 1},
      {"the viewer walked 3 m: the whole map", {0, 1.6f, 3}, {0.5f, 0, 5}, {300, 0, 9}, 2},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(map->draw(kSun, s.eye, kForward, {at(s.moving), at(still), at(s.far)}), s.drawn) << s.what;
  }
}

TEST_F(SceneRendererTest, TheShadowMapMovesInWholeMapPixels) {
  std::string error;
  constexpr int kSize = 1024;
  auto map = desktop::ShadowMap::create(false, kSize, error);
  ASSERT_TRUE(map) << error;
  // Where a fixed point of the world falls in the map, in map pixels: only whole pixels apart
  // wherever the viewer stands.
  const engine::Vec4 point{2.3f, 0.7f, 9.1f, 1};
  auto texel = [&](engine::Vec3 eye) {
    map->draw(kSun, eye, kForward, {});
    return engine::Vec2(map->shadowMatrix() * point) * static_cast<float>(kSize);
  };
  const engine::Vec2 first = texel({0, 1.6f, 0});
  for (const engine::Vec3 eye : {engine::Vec3{0.013f, 1.6f, 0}, engine::Vec3{0.37f, 1.6f, -0.2f},
                                 engine::Vec3{1.91f, 1.7f, 0.05f}, engine::Vec3{-5.55f, 1.6f, 3.3f}}) {
    const engine::Vec2 moved = texel(eye) - first;
    EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << eye.x << " " << eye.z;
    EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << eye.x << " " << eye.z;
  }
}

}  // namespace
