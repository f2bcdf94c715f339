/*
 * Carries out the program's commands: plays a run in a window or headless, checks content, and
 * moves data-asset text between files and the standard streams. Both ways of playing start a
 * Session, step it until it is over, finish it and take its summary. The window loop adds events,
 * focus, settings and drawing around each step, and also ends when the window closes. Results go
 * to stdout and messages to stderr, so a caller can read the summary from stdout alone.
 */
#include "app/run.h"

#include <chrono>
#include <cstdio>

#include "app/session.h"
#include "app/walkthrough.h"
#include "desktop/audio_output.h"
#include "desktop/input_mapper.h"
#include "desktop/scene_renderer.h"
#include "desktop/ui_drawer.h"
#include "desktop/window.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_sink.h"
#include "engine/content/library.h"
#include "engine/content/project.h"
#include "engine/core/runtime.h"
#include "engine/fx/screen.h"
#include "engine/input/input.h"
#include "engine/packages/device.h"
#include "engine/persist/desktop_settings.h"
#include "engine/persist/preference_store.h"
#include "engine/persist/pso.h"
#include "engine/render/render_world.h"
#include "game/game_types.h"

namespace app {
namespace {

constexpr const char* kNotSaved = "the run's progress could not be saved (see the errors above)";

// Returns the failing exit code as well as printing, so a caller can write return fail(...) or
// keep the code for later.
int fail(const std::string& message) {
  std::fprintf(stderr, "gravewatch: %s\n", message.c_str());
  return 1;
}

// The player's desktop settings from the preference store, applied every frame: look and volume as
// they are; fullscreen when the stored value changes (the settings page), while F11 stores the
// window's new state. --fullscreen starts in fullscreen without storing it.
class DesktopSettingsApplier {
 public:
  // stored_ follows the preference and shown_ the window, and the two may differ. With
  // --fullscreen and a stored false they start as false and true; apply() acts only on a change in
  // either, so the forced mode stays and is not stored.
  DesktopSettingsApplier(desktop::Window& window, bool forcedFullscreen) : window_(window) {
    const engine::DesktopSettings s = engine::DesktopSettings::read(engine::preferences());
    if (s.fullscreen && !forcedFullscreen) window_.toggleFullscreen();
    stored_ = s.fullscreen;
    shown_ = window_.fullscreen();
  }
  void apply(desktop::InputMapper& mapper, engine::MixingSink& sink) {
    engine::DesktopSettings s = engine::DesktopSettings::read(engine::preferences());
    mapper.setLook(s.mouseSensitivity, s.invertLook);
    sink.setMasterVolume(s.masterVolume);
    // A changed preference wins over a changed window. When only the window changed, say from F11
    // with false stored, true is written and also kept in stored_, so the next frame does not take
    // it for a settings change.
    if (s.fullscreen != stored_) {
      if (window_.fullscreen() != s.fullscreen) window_.toggleFullscreen();
    } else if (window_.fullscreen() != shown_) {
      s.fullscreen = window_.fullscreen();
      s.write(engine::preferences());
    }
    stored_ = s.fullscreen;
    // Read again after a possible toggle; otherwise the next frame would take the toggle made here
    // for the player's own.
    shown_ = window_.fullscreen();
  }

 private:
  desktop::Window& window_;
  bool stored_ = false;
  bool shown_ = false;
};

int runWindow(const Options& o) {
  std::string error;
  desktop::WindowSettings ws;
  ws.width = o.width;
  ws.height = o.height;
  ws.fullscreen = o.fullscreen;
  ws.vsync = o.vsync;
  ws.gles = o.gles;
  auto window = desktop::Window::open(ws, error);
  if (!window) return fail(error + " (use --headless to play without a window)");
  engine::screen().width = window->width();
  engine::screen().height = window->height();

  auto devices = std::make_unique<desktop::InputMapper>();
  // Taken before the pointer is moved into the session. The mapper object itself does not move, so
  // the reference holds for as long as the session keeps it.
  desktop::InputMapper& mapper = *devices;
  mapper.setScreenSize(window->width(), window->height());
  // Sound: the engine's mixer feeds a mixing sink that the audio device's thread plays. Gamepad rumble
  // stands in for the phone's vibration.
  engine::MixingSink sink;
  std::string soundError;
  auto sound = desktop::AudioOutput::open(sink, soundError);
  // A run without sound goes on; sound is then null and is tested before use.
  if (!sound) std::fprintf(stderr, "gravewatch: %s\n", soundError.c_str());
  Session session(o);
  const bool ready = session.start(std::move(devices), error, [&](engine::Runtime& rt) {
    rt.service<engine::AudioMixer>().setSink(&sink);
    rt.service<engine::Device>().setRumbleHook([&mapper](int ms) { mapper.rumble(ms); });
  });
  if (!ready) return fail(error);
  // An empty project setting is passed on as absent, so the mapper does not see it as a value.
  // Problems are printed but do not stop the run.
  for (const std::string& problem : mapper.applySettings([](const std::string& key) -> std::optional<std::string> {
         std::string v = engine::projectSetting(key);
         if (v.empty()) return std::nullopt;
         return v;
       })) {
    std::fprintf(stderr, "gravewatch: project setting %s\n", problem.c_str());
  }
  engine::Runtime& rt = session.runtime();
  DesktopSettingsApplier settings(*window, o.fullscreen);

  desktop::RendererSettings rs;
  rs.gles = window->gles();
  rs.contentDir = engine::content().dir();
  auto renderer = desktop::SceneRenderer::create(rs, error);
  if (!renderer) return fail(error);
  desktop::UiDrawer ui;

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto last = started;
  uint64_t drawn = 0;
  bool paused = false;
  // Draws the current state without stepping the game, so it also serves while paused and for the
  // screenshot. The interface is drawn after the scene so that it lies on top.
  auto draw = [&](desktop::Image* capture) {
    window->beginFrame();
    const engine::DrawList& list = rt.service<engine::RenderWorld>().build(window->width(), window->height());
    renderer->draw(list);
    ui.draw(rt, list, paused);
    window->present(capture);
    ++drawn;
  };
  while (true) {
    // Closing the window skips the rest of this pass, but the session is still finished and
    // summarised below.
    if (!window->pumpEvents(mapper)) {
      rt.quit();
      break;
    }
    const bool focused = window->focused();
    // True only on the pass where focus changes: paused false and focused false gives false !=
    // true. Keys are therefore released once per change, not on every pass.
    if (paused != !focused) {
      // The game pauses while the window is in the background; held keys are let go.
      paused = !focused;
      mapper.releaseAll();
      if (sound) sound->setPaused(paused);
    }
    engine::screen().width = window->width();
    engine::screen().height = window->height();
    mapper.setScreenSize(window->width(), window->height());
    settings.apply(mapper, sink);
    const auto now = Clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    // Moved on even while paused, so ten seconds in the background do not arrive as one ten-second
    // frame on return.
    last = now;
    if (!paused) session.frame(session.nextFrameTime(real));
    const engine::Input& input = rt.service<engine::Input>();
    // The pointer is the player's only while the player plays (not the bot, not a replay).
    const bool playerPlays = !o.autoplay && o.input.empty();
    window->setPointerLocked(focused && playerPlays && input.cursorLocked(), input.cursorVisible());
    draw(nullptr);
    // Tested after drawing, so the frame that ends the run is still shown.
    if (session.over()) break;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - started).count();
  // Failures from here on only set the status, so a screenshot that cannot be written does not
  // keep the session from being finished or the summary from being printed.
  int status = 0;
  if (!o.screenshot.empty()) {
    desktop::Image image;
    draw(&image);
    if (!desktop::writePng(image, o.screenshot, error)) status = fail(error);
  }
  if (!session.finish(error)) status = fail(error);
  const RunSummary summary = session.summary();
  std::printf("%s\n", summaryLine(summary).c_str());
  if (!summary.saved) status = fail(kNotSaved);
  std::fprintf(stderr, "gravewatch: %llu frames drawn in %.2f s (%.1f frames per second) at %dx%d on %s\n",
               static_cast<unsigned long long>(drawn), wall, wall > 0 ? static_cast<double>(drawn) / wall : 0.0,
               window->width(), window->height(), window->rendererName().c_str());
  return status;
}

}  // namespace

// Also returns false when finishing fails; summary is filled by then, but stays untouched when the
// start fails. Frames are stepped with a real time of 0 and no waiting, so the run does not depend
// on the clock.
bool runHeadless(const Options& options, RunSummary& summary, std::string& error) {
  Options o = options;
  o.headless = true;
  Session session(o);
  if (!session.start(nullptr, error)) return false;
  while (!session.over()) session.frame(session.nextFrameTime(0));
  const bool finished = session.finish(error);
  summary = session.summary();
  return finished;
}

int run(const Options& o) {
  if (!o.headless) return runWindow(o);
  RunSummary summary;
  std::string error;
  if (!runHeadless(o, summary, error)) return fail(error);
  std::printf("%s\n", summaryLine(summary).c_str());
  return summary.saved ? 0 : fail(kNotSaved);
}

// Problems are printed one per line with their count last, and a single one is enough for exit
// code 1.
int checkContent(const Options& o) {
  const std::string dir = o.contentDir.empty() ? GW_DEFAULT_CONTENT_DIR : o.contentDir;
  registerAllTypes();
  registerAppTypes();
  const std::vector<std::string> problems = engine::checkContent(dir);
  for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "gravewatch: %zu problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                 dir.c_str());
    return 1;
  }
  std::printf("gravewatch: the content in %s is sound\n", dir.c_str());
  return 0;
}

int readPso(const std::string& file) {
  auto text = engine::readPsoFile(file);
  if (!text) return fail(text.error());
  // Written by length, so a zero byte does not cut the text short and no newline is added.
  std::fwrite(text.value().data(), 1, text.value().size(), stdout);
  return 0;
}

int writePso(const std::string& file, std::istream& in) {
  // No more than a file may hold is read: a larger input is refused before anything is written.
  std::string text(engine::kMaxPsoBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A shorter input sets the stream's fail state, which is expected here; gcount() tells how much
  // arrived, and empty input gives an empty text.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > engine::kMaxPsoBytes)
    return fail(file + ": the text is larger than a data-asset file holds (" + std::to_string(engine::kMaxPsoBytes) +
                " bytes)");
  const engine::Status written = engine::writePsoFile(file, text);
  return written ? 0 : fail(written.error());
}

}  // namespace app
