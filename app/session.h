#pragma once
// One run of the game: the runtime with every type registered, the content opened, the input source
// in place (the desktop's devices, the bot, or a replay, optionally recorded) and the first scene
// loaded. The headless loop and the window drive it one frame at a time.
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/run_observer.h"

namespace engine {
class InputSource;
class Runtime;
}  // namespace engine

namespace app {

class AutoplayBot;
class RecordingSource;
class RecordingWriter;
class ReplaySource;

class Session {
 public:
  explicit Session(Options options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sets the run up. `devices` is the window's input (null headless); the bot or a replay take its
  // place when asked for. `prepare` runs once the runtime exists, before the first scene starts (the
  // window connects its sound and rumble there). False with `error` when the content, the scene or a
  // file is wrong.
  bool start(std::unique_ptr<engine::InputSource> devices, std::string& error,
             const std::function<void(engine::Runtime&)>& prepare = {});

  // The frame time of the next frame: the replay's, the fixed one, or `realSeconds`.
  float nextFrameTime(float realSeconds) const;
  void frame(float dt);
  // The run has reached its end: a limit, the end of a replay, a quit, or (headless or with the bot,
  // and with no limit given) a decided level that the game has left once the menu has paid its reward
  // and the bot has closed the reward panel and been to the shop. The bot playing from the start-up
  // scene goes through the levels in order: its run ends so once the last level (or the one given by
  // --until) is won, and a level lost is played again.
  bool over() const;

  // Quits the game (persisters and the preference store save) and flushes the recording; false (with
  // `error`) when the recording could not be written.
  bool finish(std::string& error);
  // The run's summary; after finish(), with the progress as it was saved.
  RunSummary summary() const;

  engine::Runtime& runtime() { return *runtime_; }
  const Options& options() const { return options_; }

 private:
  Options options_;
  std::unique_ptr<engine::InputSource> unusedDevices_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<RecordingWriter> writer_;
  RecordingSource* recorder_ = nullptr;
  ReplaySource* replay_ = nullptr;
  AutoplayBot* bot_ = nullptr;
  RunObserver observer_;
  uint64_t frames_ = 0;
  std::string campaignEnd_;  // the level whose win ends the bot's way through the levels; empty: none
  int levelCount_ = 1;       // the levels of the game
};

// How long a headless run without --frames or --seconds may play before it is cut (seconds); the bot's
// way through the levels may take this long for each level.
inline constexpr double kHeadlessTimeCap = 900;
// How long the menu may take to pay a left level's reward (and the bot to close its panel) before the
// run is cut (seconds).
inline constexpr double kRewardWait = 30;
// How long the bot may then take in the shop before the run is cut (seconds).
inline constexpr double kShopWait = 120;

}  // namespace app
