// The HUD of the shipped Level1 at three window sizes, from a small 4:3 window to 4K: nothing a player
// sees (the HUD canvas's widgets, the on-screen controls, the immediate-mode labels) covers anything
// else, and each size is drawn by the real renderer into a screenshot to look at (GW_SCREENSHOT_DIR, or
// the test's temporary folder; the path is printed).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "desktop/scene_renderer.h"
#include "desktop/ui_drawer.h"
#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/fx/screen.h"
#include "engine/persist/files.h"
#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/game_types.h"
#include "support/engine_test.h"
#include "support/test_window.h"

namespace engine {
void PrintTo(const Screen& s, std::ostream* out) { *out << s.width << "x" << s.height; }
}  // namespace engine

namespace {

struct Widget {
  std::string name;
  engine::Rect rect;                            // screen pixels, bottom-left origin
  const engine::SceneObject* object = nullptr;  // null for a GUI label
};

std::string pathOf(const engine::SceneObject& o) {
  return o.parent() ? pathOf(*o.parent()) + "/" + o.name() : o.name();
}

bool inside(const engine::SceneObject* o, const engine::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// What a player sees of a UI tree: every shown image that is not almost clear and every text with
// something to say, except layers over the whole screen (flashes, overlay panels' backdrops).
void collect(const engine::SceneObject& o, float screenArea, std::vector<Widget>& out) {
  if (!o.activeInHierarchy() || !engine::Canvas::visible(o)) return;
  const auto* image = o.getComponent<engine::Image>();
  const auto* text = o.getComponent<engine::Text>();
  const bool seen =
      (image && image->enabled() && image->drawColor().a >= 0.05f) || (text && text->enabled() && !text->text.empty());
  const engine::Rect r = engine::layoutOf(o).rect;
  if (seen && r.width * r.height < 0.9f * screenArea) out.push_back({pathOf(o), r, &o});
  for (const auto& child : o.children()) collect(*child, screenArea, out);
}

class HudLayout : public gwtest::EngineTest, public testing::WithParamInterface<engine::Screen> {
 protected:
  HudLayout() {
    registerAllTypes();
    engine::setDataFolder(gwtest::ownTempDir("hud_layout"));
    engine::screen() = GetParam();
  }
  ~HudLayout() override { engine::screen() = {}; }

  std::vector<Widget> widgets() {
    const engine::Screen& s = engine::screen();
    const float area = static_cast<float>(s.width) * static_cast<float>(s.height);
    std::vector<Widget> out;
    for (const char* root : {"Hud Canvas", "InputHost"}) {
      const engine::SceneObject* o = engine::findObject(root);
      EXPECT_TRUE(o) << root;
      if (o) collect(*o, area, out);
    }
    const float k = engine::Gui::scale();
    for (const engine::GuiCommand& c : rt.service<engine::Gui>().commands()) {
      if (c.text.empty()) continue;
      const float h = c.rect.height * k;
      out.push_back({"GUI label \"" + c.text + "\"",
                     {c.rect.x * k, static_cast<float>(s.height) - c.rect.y * k - h, c.rect.width * k, h}});
    }
    return out;
  }

  // The frame as the window shows it, saved as a PNG; skipped without a graphics driver.
  void screenshot(const std::string& file) {
    std::string error;
    auto window = gwtest::openTestWindow(engine::screen().width, engine::screen().height, error);
    if (!window) {
      std::printf("no screenshot: %s\n", error.c_str());
      return;
    }
    desktop::RendererSettings rs;
    rs.contentDir = engine::content().dir();
    auto renderer = desktop::SceneRenderer::create(rs, error);
    ASSERT_TRUE(renderer) << error;
    desktop::UiDrawer ui;
    desktop::Image image;
    window->beginFrame();
    const engine::DrawList& list = rt.service<engine::RenderWorld>().build(window->width(), window->height());
    renderer->draw(list);
    ui.draw(rt, list, false);
    window->present(&image);
    ASSERT_TRUE(desktop::writePng(image, file, error)) << error;
    std::printf("screenshot: %s\n", file.c_str());
  }
};

TEST_P(HudLayout, NothingTheHudShowsCoversAnythingElse) {
  ASSERT_TRUE(rt.service<engine::SceneManager>().loadScene("Level1"));
  frames(30);
  const std::vector<Widget> shown = widgets();
  EXPECT_GT(shown.size(), 10u);
  for (size_t i = 0; i < shown.size(); ++i) {
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Widget &a = shown[i], &b = shown[j];
      // A label on its button, a fill in its bar: parts of one widget.
      if (a.object && b.object && (inside(a.object, b.object) || inside(b.object, a.object))) continue;
      const float w = std::min(a.rect.x + a.rect.width, b.rect.x + b.rect.width) - std::max(a.rect.x, b.rect.x);
      const float h = std::min(a.rect.y + a.rect.height, b.rect.y + b.rect.height) - std::max(a.rect.y, b.rect.y);
      EXPECT_FALSE(w > 0.5f && h > 0.5f) << a.name << " and " << b.name << " overlap by " << w << " x " << h
                                         << " pixels at " << engine::screen().width << "x" << engine::screen().height;
    }
  }
  const char* dir = std::getenv("GW_SCREENSHOT_DIR");
  const std::string folder = dir && *dir ? dir : ::testing::TempDir();
  screenshot(folder + "/hud_" + std::to_string(engine::screen().width) + "x" + std::to_string(engine::screen().height) +
             ".png");
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, HudLayout,
                         testing::Values(engine::Screen{800, 600}, engine::Screen{1280, 720},
                                         engine::Screen{3840, 2160}),
                         [](const testing::TestParamInfo<engine::Screen>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height);
                         });

}  // namespace
