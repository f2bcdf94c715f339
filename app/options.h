#pragma once
// What a run of gravewatch is asked to do, as read from its command line.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool verbose = false;   // echo the game's debug lines
  std::string scene;      // start here instead of the start-up scene
  bool autoplay = false;  // the bot plays
  // The bot playing from the start-up scene plays the levels in order until this one is won; empty:
  // the game's last level.
  std::string until;
  std::optional<uint64_t> frames;
  std::optional<double> seconds;  // simulated seconds
  std::optional<float> fixedDt;   // frame time in seconds; headless runs default to 1/60
  std::optional<uint64_t> seed;   // default 1, or the recording's when replaying
  std::string dataDir;
  std::string screenshot;  // PNG of the last frame (window only)
  std::string input;       // replay this recording
  std::string record;      // record the run's input here
  std::string contentDir;  // the game's content; empty = the built-in default
  bool vsync = true;
  bool gles = false;  // an OpenGL ES 3.0 context
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
};

// The frame time of a headless run without --fixed-dt.
inline constexpr float kDefaultHeadlessDt = 1.0f / 60.0f;

}  // namespace app
