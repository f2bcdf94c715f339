// A model is drawn in its own colours whatever the renderer drew just before it: a textured surface
// nearer the camera (drawn first) leaves the model's pixels as they are without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/scene_renderer.h"
#include "engine/content/library.h"
#include "engine/core/scene_object.h"
#include "engine/fx/camera.h"
#include "engine/fx/material.h"
#include "engine/fx/model.h"
#include "engine/fx/renderer.h"
#include "engine/fx/screen.h"
#include "engine/render/render_world.h"
#include "game/game_types.h"
#include "support/engine_test.h"
#include "support/test_window.h"

namespace {

// Sets up a scene with a tagged main camera and a screen of the same size as the test window, so
// pixel positions are known in advance.
class ModelColours : public gwtest::EngineTest {
 protected:
  ModelColours() {
    registerAllTypes();
    engine::screen() = {320, 180};
    auto& eye = engine::SceneObject::create("Main Camera");
    eye.setTag("MainCamera");
    eye.addComponent<engine::Camera>();
  }
  // The screen is shared by the whole process, so later tests must find it as it was.
  ~ModelColours() override { engine::screen() = saved; }

  // Gives null when the asset found is not a T, so callers must check the pointer. Messages
  // gathered in errors are dropped.
  template <class T>
  T* asset(const char* name) {
    std::vector<std::string> errors;
    return dynamic_cast<T*>(engine::content().findAsset(name, errors));
  }

  // The colour of the pixel `x` from the left, `y` from the top of each frame drawn.
  std::vector<int> pixel(const desktop::Image& image, int x, int y) {
    // Three bytes a pixel, rows without padding: (60, 140) in a 320 wide image starts at (140 *
    // 320 + 60) * 3 = 134580. The caller keeps x and y inside the image.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 3;
    return {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2]};
  }

  // Initialised before the constructor's body runs, so it holds the size from before the change to
  // 320 by 180.
  engine::Screen saved = engine::screen();
};

TEST_F(ModelColours, DoNotTakeTheTextureOfTheSurfaceDrawnBeforeThem) {
  auto* crate = asset<engine::Model>("CrateModel");
  auto* ground = asset<engine::Material>("Ground");
  ASSERT_TRUE(crate && ground);
  auto& model = engine::SceneObject::create("Crate");
  model.transform().setPosition({0, 0, 4});
  auto& shown = model.addComponent<engine::Renderer>();
  shown.shape = engine::PrimitiveShape::None;
  shown.model = crate;
  auto& slab = engine::SceneObject::create("Slab");
  slab.transform().setPosition({-2.2f, -0.6f, 2.5f});
  slab.addComponent<engine::Renderer>().material = ground;
  frames(1);

  std::string error;
  auto window = gwtest::openTestWindow(320, 180, error);
  if (!window) GTEST_SKIP() << "no window: " << error;
  desktop::RendererSettings rs;
  rs.contentDir = engine::content().dir();
  auto renderer = desktop::SceneRenderer::create(rs, error);
  ASSERT_TRUE(renderer) << error;
  // Builds the draw list anew on each call, which is how switching the slab on or off reaches the
  // picture.
  auto draw = [&] {
    desktop::Image image;
    window->beginFrame();
    renderer->draw(rt.service<engine::RenderWorld>().build(window->width(), window->height()));
    window->present(&image);
    return image;
  };

  slab.setActive(false);
  const desktop::Image alone = draw();
  slab.setActive(true);
  const desktop::Image after = draw();
  ASSERT_EQ(alone.width, 320);
  // Guards the comparison below: if the slab were not visible, both frames would match and prove
  // nothing.
  ASSERT_NE(pixel(alone, 60, 140), pixel(after, 60, 140)) << "the slab is drawn, left of the crate";
  // Three points around the centre of the frame, on the crate. A difference of up to 2 in a
  // channel is accepted.
  for (int x : {150, 160, 170}) {
    const std::vector<int> a = pixel(alone, x, 90), b = pixel(after, x, 90);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 2) << "at " << x << ", channel " << c;
  }
}

}  // namespace
