/*
 * Turns the arguments into a Command with CLI11. Each option is bound to a field, which the parse
 * fills in, and validators refuse bad values while parsing. Rules that involve several options are
 * checked afterwards, when all the values are known. An empty result means that the program may go
 * on; a number is the exit status to end with.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace app {
namespace {

// A whole number from `min` to `max`, in digits only ("-1", "1e3" and "0x10" are not).
CLI::Validator wholeNumber(const char* what, uint64_t min, uint64_t max) {
  // The lambda copies its captures because it runs later, inside cli.parse. `what` is copied as a
  // pointer only, so it must point to text that lives that long, as the literals passed below do.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        uint64_t v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // from_chars stops at the first character that is not a digit: "1e3" ends after the 1 and
        // fails the end check. A number too big for 64 bits sets `ec`. An empty string returned
        // from a validator means that the value is accepted.
        if (!text.empty() && text.front() != '-' && text.front() != '+' && ec == std::errc() &&
            end == text.data() + text.size() && v >= min && v <= max)
          return {};
        return std::string("expected ") + what + ", a whole number from " + std::to_string(min) + " to " +
               std::to_string(max) + ", got " + text;
      },
      "UINT");
}

std::string numberText(double v) {
  char text[32];
  // Whole numbers are written out in full for the messages: 1000000 stays "1000000", where %g
  // would give "1e+06". Fractions such as 0.001 take the %g form.
  std::snprintf(text, sizeof text, std::trunc(v) == v && std::fabs(v) < 1e15 ? "%.0f" : "%g", v);
  return text;
}

// A finite number above `min` (or from it, when `inclusive`) up to `max`; NaN and infinity are not.
CLI::Validator finiteNumber(const char* what, double min, bool inclusive, double max) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        // For empty text `end` stays null and the value is NaN, so the test below refuses it.
        // Otherwise strtod must have used the whole text: "1.5s" stops at the s and is refused,
        // while "1e3" passes as 1000.
        const double v = text.empty() ? NAN : std::strtod(text.c_str(), &end);
        if (end == text.c_str() + text.size() && std::isfinite(v) && (inclusive ? v >= min : v > min) && v <= max)
          return {};
        return std::string("expected ") + what + ", a number " + (inclusive ? "from " : "above ") + numberText(min) +
               (inclusive ? " to " : " up to ") + numberText(max) + ", got " + text;
      },
      "NUMBER");
}

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, Command& command, std::ostream& out,
                                    std::ostream& err) {
  // The options below are bound to these fields by reference. A field whose option is not given
  // keeps its default, and a failed parse may leave some fields already filled in.
  Options& o = command.options;
  CLI::App cli{
      "Gravewatch: a first-person shooter of short levels and undead waves.\n"
      "Without options it opens a window and plays from the start-up scene."};
  cli.set_version_flag("--version", std::string("gravewatch ") + GW_VERSION);
  cli.add_flag("--headless", o.headless, "Run without a window; print a JSON summary line at the end");
  cli.add_option("--scene", o.scene, "Start in this scene (e.g. Level1) instead of the start-up scene");
  cli.add_flag("--autoplay", o.autoplay, "A bot plays: it aims at the nearest enemy, fires, reloads, moves");
  cli.add_option("--until", o.until,
                 "With --autoplay from the start-up scene: the level after which the bot stops (default the last)");
  cli.add_option("--frames", o.frames, "Stop after this many frames")
      ->check(wholeNumber("a frame count", 1, kMaxFrames));
  // The lower bound is exclusive here, so 0 is refused; the frame time below accepts its own lower
  // bound, 0.001.
  cli.add_option("--seconds", o.seconds, "Stop after this many simulated seconds")
      ->check(finiteNumber("simulated seconds", 0, false, kMaxSeconds));
  cli.add_option("--fixed-dt", o.fixedDt, "Fixed frame time in seconds (headless default 1/60)")
      ->check(finiteNumber("a frame time in seconds", 0.001, true, 1.0));
  cli.add_option("--seed", o.seed, "Seed of the game's random source")->check(wholeNumber("a seed", 0, UINT64_MAX));
  cli.add_option("--data-dir", o.dataDir, "Folder of the preference store and data-asset files");
  cli.add_option("--screenshot", o.screenshot, "Save the last frame of the window as a PNG file");
  cli.add_option("--input", o.input, "Replay input recorded with --record")->check(CLI::ExistingFile);
  cli.add_option("--record", o.record, "Record the run's input into this file");
  cli.add_option("--content", o.contentDir, "Folder of the game's content (default: the built-in one)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 7680));
  cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 4320));
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen (F11 toggles)");
  // The leading "!" makes this a negated flag: giving --no-vsync stores false in `vsync`.
  cli.add_flag("!--no-vsync", o.vsync, "Draw as fast as possible instead of waiting for the display");
  cli.add_flag("--gles", o.gles, "Draw with OpenGL ES 3.0, as phones do, instead of desktop OpenGL");
  cli.add_flag("--verbose", o.verbose, "Print the game's debug lines on stderr too (errors are always printed)");
  auto* check =
      cli.add_flag("--check-content", command.checkContent, "Load every scene and template, report every problem");
  auto* read = cli.add_option("--read-pso", command.readPso, "Print the text held in a data-asset (.pso) file");
  auto* write = cli.add_option("--write-pso", command.writePso, "Write standard input as a data-asset (.pso) file");
  // excludes() returns the option it was called on, so both calls in this chain belong to `check`.
  // With the next line, all three pairs of tools are ruled out.
  check->excludes(read)->excludes(write);
  read->excludes(write);
  cli.get_formatter()->column_width(34);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version by throwing as well. exit() prints those on `out` and
    // returns 0; for real errors it writes to `err` and returns a nonzero status.
    return cli.exit(e, out, err);
  }

  if (o.gles && o.headless) {
    err << "gravewatch: --gles chooses the window's graphics; drop --headless\n";
    return 2;
  }
  if (!o.screenshot.empty() && o.headless) {
    err << "gravewatch: --screenshot needs the window; drop --headless\n";
    return 2;
  }
  if (!o.input.empty() && o.autoplay) {
    err << "gravewatch: --input replays recorded input; it cannot be combined with --autoplay\n";
    return 2;
  }
  // Both conditions must hold for --until: "--until Level3 --autoplay --scene Level1" ends here
  // with status 2, as does --until without --autoplay.
  if (!o.until.empty() && (!o.autoplay || !o.scene.empty())) {
    err << "gravewatch: --until ends the bot's way through the levels from the start-up scene; it needs "
           "--autoplay and no --scene\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace app
