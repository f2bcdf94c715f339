// gravewatch: the game's executable. It opens a window and plays from the start-up scene, or runs
// headless (tests, the bot) and ends with a one-line summary of the run on stdout.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <string>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/log.h"

namespace {

// A number above zero ("--frames 0" or "--seconds -1" make no run).
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
      try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used == text.size() && v > 0) return {};
      } catch (const std::exception&) {
      }
      return "expected a number above 0, got " + text;
    },
    "POSITIVE");

}  // namespace

int main(int argc, char** argv) {
  app::Options o;
  std::string readPso, writePso;
  bool checkContent = false;

  CLI::App cli{
      "Gravewatch: a first-person shooter of short levels and undead waves.\n"
      "Without options it opens a window and plays from the start-up scene."};
  cli.set_version_flag("--version", std::string("gravewatch ") + GW_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window; print a JSON summary line at the end");
  cli.add_option("--scene", o.scene, "Start in this scene (e.g. Level1) instead of the start-up scene");
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: it aims at the nearest enemy, fires, reloads, moves");
  cli.add_option("--frames", o.frames, "Stop after this many frames")->check(kPositive);
  cli.add_option("--seconds", o.seconds, "Stop after this many simulated seconds")->check(kPositive);
  cli.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds (headless default 1/60)")
      ->check(CLI::Range(0.001, 1.0));
  cli.add_option("--seed", o.seed, "Seed of the game's random source");
  cli.add_option("--data-dir", o.dataDir, "Folder of the preference store and data-asset files");
  cli.add_option("--screenshot", o.screenshot, "Save the last frame of the window as a PNG file");
  cli.add_option("--input", o.input, "Replay input recorded with --record")->check(CLI::ExistingFile);
  cli.add_option("--record", o.record, "Record the run's input into this file");
  cli.add_option("--content", o.contentDir, "Folder of the game's content (default: the built-in one)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 7680));
  cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 4320));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  cli.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible instead of waiting for the display");
  cli.add_flag("--verbose", o.verbose, "Print the game's debug lines on stderr too (errors are always printed)");
  auto* check = cli.add_flag("--check-content", checkContent, "Load every scene and template, report every problem");
  auto* read = cli.add_option("--read-pso", readPso, "Print the text held in a data-asset (.pso) file");
  auto* write = cli.add_option("--write-pso", writePso, "Write standard input as a data-asset (.pso) file");
  check->excludes(read)->excludes(write);
  read->excludes(write);
  cli.get_formatter()->column_width(34);
  CLI11_PARSE(cli, argc, argv);
  engine::log::setVerbose(o.verbose);

  if (!o.screenshot.empty() && o.headless) {
    std::fprintf(stderr, "gravewatch: --screenshot needs the window; drop --headless\n");
    return 2;
  }
  if (!o.input.empty() && o.autoplay) {
    std::fprintf(stderr, "gravewatch: --input replays recorded input; it cannot be combined with --autoplay\n");
    return 2;
  }
  if (checkContent) return app::checkContent(o);
  if (!readPso.empty()) return app::readPso(readPso);
  if (!writePso.empty()) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    return app::writePso(writePso, text);
  }
  return app::run(o);
}
