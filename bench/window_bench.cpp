// Frames per second of the game's window at 1280x720 with a horde of zombies of the horde level in
// front of the player (measured once all of them are in view), the sun's shadows on: each frame plays the game, builds
// the draw list, draws the scene and the HUD and shows them (no vsync). The phones' budget is measured on two cores
// with Mesa's software renderer held to two threads:
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/gravewatch_bench
//   --benchmark_filter=Window
// "fps" is the figure; "on_screen_first" and "on_screen" count the zombies whose middle the camera sees
// when the measurement starts and when it ends; "draws", "triangles" and "shadow_draws" are the last
// frame's draw calls, triangles and shadow casters drawn (desktop/scene_renderer.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "bench/horde_level.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_drawer.h"
#include "desktop/window.h"
#include "engine/content/library.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/fx/camera.h"
#include "engine/fx/screen.h"
#include "engine/render/render_world.h"
#include "game/enemies/health/enemy_health.h"

namespace {

int zombiesOnScreen(int width, int height) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return 0;
  int seen = 0;
  for (const EnemyHealth* z : engine::findObjectsOfType<EnemyHealth>()) {
    const engine::Vec3 p = camera->worldToScreenPoint(z->transform().position() + engine::Vec3(0, 1, 0));
    if (p.z > camera->nearClip && p.x >= 0 && p.x < static_cast<float>(width) && p.y >= 0 &&
        p.y < static_cast<float>(height))
      ++seen;
  }
  return seen;
}

void BM_WindowFrame(benchmark::State& state) {
  desktop::WindowSettings ws;
  ws.width = 1280;
  ws.height = 720;
  ws.vsync = false;
  std::string error;
  auto window = desktop::Window::open(ws, error);
  if (!window) {
    state.SkipWithError(("no window (set SDL_VIDEODRIVER=offscreen without a display): " + error).c_str());
    return;
  }
  engine::screen().width = window->width();
  engine::screen().height = window->height();
  engine::Runtime rt;
  if (!bench::startHordeLevel(rt, state)) return;
  desktop::RendererSettings rs;
  rs.contentDir = engine::content().dir();
  rs.shadows = state.range(1) != 0;
  state.counters["shadows"] = rs.shadows ? 1 : 0;
  auto renderer = desktop::SceneRenderer::create(rs, error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  desktop::UiDrawer ui;
  // The player backs against the arena's south wall, so that the horde comes at them from the front.
  engine::Transform& player = engine::findObject("Player")->transform();
  auto frame = [&] {
    player.setPosition({0, player.position().y, -18.5f});
    rt.frame(1.0f / 60.0f);
    window->beginFrame();
    const engine::DrawList& list = rt.service<engine::RenderWorld>().build(window->width(), window->height());
    renderer->draw(list);
    ui.draw(rt, list, false);
    window->present();
  };
  frame();  // textures load on the first frame
  // The horde closes in until all of it is in view (or ten seconds have passed).
  const int horde = static_cast<int>(state.range(0));
  for (int i = 0; i < 600 && zombiesOnScreen(window->width(), window->height()) < horde; ++i) frame();
  state.counters["on_screen_first"] = zombiesOnScreen(window->width(), window->height());
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) frame();
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // The processor time of every thread of the process (the software renderer's too) per frame: what the
  // frame costs whatever else the machine runs.
  state.counters["cpu_ms"] =
      cpuSeconds * 1000 / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["on_screen"] = zombiesOnScreen(window->width(), window->height());
  const desktop::RendererStats& drawn = renderer->stats();
  state.counters["draws"] = drawn.draws;
  state.counters["triangles"] = drawn.triangles;
  state.counters["shadow_draws"] = drawn.shadowDraws;
}
// Twenty zombies with the sun's shadows, and without them for what the shadows cost. Every run plays the
// same frames (the game is seeded), so that runs before and after a change compare like with like.
BENCHMARK(BM_WindowFrame)->Args({20, 1})->Args({20, 0})->Iterations(240)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
