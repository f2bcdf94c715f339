#include "app/session.h"

#include <algorithm>

#include "app/bot.h"
#include "app/full_screen_ad_input.h"
#include "app/recording.h"
#include "app/walkthrough.h"
#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/fx/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/packages/ad_service.h"
#include "engine/persist/data_asset.h"
#include "engine/persist/files.h"
#include "engine/persist/preference_store.h"
#include "game/core/score_manager.h"
#include "game/game_types.h"
#include "game/weapons/gun_description_asset.h"

namespace app {

Session::Session(Options options) : options_(std::move(options)) {}

Session::~Session() = default;

bool Session::start(std::unique_ptr<engine::InputSource> devices, std::string& error,
                    const std::function<void(engine::Runtime&)>& prepare) {
  registerAllTypes();
  registerAppTypes();
  engine::statics::resetAll();
  if (!options_.dataDir.empty()) engine::setDataFolder(options_.dataDir);

  std::unique_ptr<engine::InputSource> source;
  // A player in the window sees the simulated full-screen ads, and the touch controls only once the
  // screen is touched; the bot and headless runs get the ads at once and always have the controls. A
  // replay plays as its recording did.
  const bool player = !options_.headless && !options_.autoplay;
  RecordingHeader header{
      options_.scene, options_.seed.value_or(1), engine::screen().width, engine::screen().height, player, player};
  if (!options_.input.empty()) {
    auto recording = readRecording(options_.input);
    if (!recording) {
      error = recording.error();
      return false;
    }
    const RecordingHeader& h = recording.value().header;
    if (options_.scene.empty()) options_.scene = h.scene;
    if (!options_.seed) options_.seed = h.seed;
    if (h.scene != options_.scene || h.seed != *options_.seed) {
      error = options_.input + ": recorded in scene \"" + h.scene + "\" with seed " + std::to_string(h.seed) +
              "; replay it with --scene " + (h.scene.empty() ? "(start-up)" : h.scene) + " --seed " +
              std::to_string(h.seed);
      return false;
    }
    engine::screen().width = h.screenWidth;
    engine::screen().height = h.screenHeight;
    header = h;
    auto replay = std::make_unique<ReplaySource>(std::move(recording.value().frames));
    replay_ = replay.get();
    source = std::move(replay);
  } else if (options_.autoplay) {
    auto bot = std::make_unique<AutoplayBot>();
    bot_ = bot.get();
    source = std::move(bot);
  } else if (devices) {
    source = std::move(devices);
  }
  if (devices) {
    unusedDevices_ = std::move(devices);  // the window still feeds it events; the bot or the replay plays
  } else if (!source) {
    source = std::make_unique<engine::ScriptedInput>();  // headless and idle: nothing is pressed
  }
  if (!options_.record.empty()) {
    auto writer = RecordingWriter::create(options_.record, header);
    if (!writer) {
      error = writer.error();
      return false;
    }
    writer_ = std::move(writer).value();
    auto recorder = std::make_unique<RecordingSource>(std::move(source), *writer_);
    recorder_ = recorder.get();
    source = std::move(recorder);
  }

  engine::adSettings().simulateFullScreen = header.simulatedAds;
  // The full-screen ad takes the input while it shows. It works on the recorded input, so that a
  // replay closes the ad in the same frame.
  if (header.simulatedAds && source) source = std::make_unique<FullScreenAdInput>(std::move(source));

  runtime_ = std::make_unique<engine::Runtime>();
  engine::random::seed(options_.seed.value_or(1));
  engine::ContentLibrary& library = options_.contentDir.empty() ? engine::openContent(GW_DEFAULT_CONTENT_DIR)
                                                                : engine::openContent(options_.contentDir);
  if (!library.projectErrors().empty()) {
    error = "content problems:";
    for (const std::string& e : library.projectErrors()) error += "\n  " + e;
    return false;
  }
  runtime_->service<engine::Input>().setSource(std::move(source));
  runtime_->service<engine::Input>().setTouchControlsFollowUse(header.touchFollowsUse);
  if (prepare) prepare(*runtime_);
  const std::string first =
      options_.scene.empty() && !library.project().scenes.empty() ? library.project().scenes.front() : options_.scene;
  if (!library.hasScene(first)) {
    error = "no scene \"" + first + "\" in " + library.dir().string() + "/project.json";
    return false;
  }
  if (options_.autoplay && options_.scene.empty()) {
    // The levels are the scenes named "Level..." in the project's order.
    const auto& scenes = library.project().scenes;
    const auto isLevel = [](const std::string& s) { return s.rfind("Level", 0) == 0; };
    if (!options_.until.empty() && (!isLevel(options_.until) || !library.hasScene(options_.until))) {
      error = "--until " + options_.until + ": no such level in " + library.dir().string() + "/project.json";
      return false;
    }
    if (!options_.until.empty()) {
      campaignEnd_ = options_.until;
    } else if (auto last = std::find_if(scenes.rbegin(), scenes.rend(), isLevel); last != scenes.rend()) {
      campaignEnd_ = *last;
    }
    levelCount_ = static_cast<int>(std::count_if(scenes.begin(), scenes.end(), isLevel));
  }
  if (!runtime_->service<engine::SceneManager>().loadScene(first) || runtime_->scene().name() != first) {
    error = "scene \"" + first + "\" could not be loaded (see the errors above)";
    return false;
  }
  return true;
}

float Session::nextFrameTime(float realSeconds) const {
  if (replay_) return replay_->nextFrameTime();
  if (options_.fixedDt) return *options_.fixedDt;
  if (options_.headless) return kDefaultHeadlessDt;
  return realSeconds;
}

void Session::frame(float dt) {
  if (recorder_) recorder_->setFrameTime(dt);
  runtime_->frame(dt);
  ++frames_;
  observer_.observe();
  if (runtime_->quitRequested()) observer_.quitRequested();
}

bool Session::over() const {
  if (runtime_->quitRequested()) return true;
  if (replay_) return replay_->done();
  if (options_.frames && frames_ >= *options_.frames) return true;
  // Within half a frame of the time asked for (frame times in float do not add up to it exactly).
  if (options_.seconds && runtime_->clock().time >= *options_.seconds - 0.5 * runtime_->clock().deltaTime) return true;
  if (options_.frames || options_.seconds) return false;
  // A player in the window plays on; a headless run or the bot ends once the decided level is left
  // and the menu has paid its reward, with the bot once it has also closed the reward panel again
  // and been to the shop.
  if (!options_.headless && !options_.autoplay) return false;
  const double cap = campaignEnd_.empty() ? kHeadlessTimeCap : kHeadlessTimeCap * levelCount_;
  if (!campaignEnd_.empty()) {
    const auto& levels = observer_.levels();
    const bool ended = observer_.levelLeft() && !levels.empty() && levels.back().scene == campaignEnd_ &&
                       levels.back().outcome == Outcome::Won;
    if (!ended) return options_.headless && runtime_->clock().time >= cap;
  }
  if (observer_.levelLeft()) {
    const bool settled = observer_.rewardPaid() && !(options_.autoplay && observer_.rewardPanelOpen());
    if (!settled) return observer_.secondsSinceLevelLeft() >= kRewardWait;
    return !bot_ || bot_->doneShopping() || observer_.secondsSinceLevelLeft() >= kRewardWait + kShopWait;
  }
  return options_.headless && runtime_->clock().time >= cap;
}

RunSummary Session::summary() const {
  RunSummary s;
  s.scene = runtime_->scene().name();
  s.frames = frames_;
  s.seconds = runtime_->clock().time;
  s.kills = observer_.kills();
  s.score = ScoreManager::score;
  // What the store holds on disk, which after finish() includes the quit save: when a save failed,
  // what the next run will find, and that the run's progress was not saved.
  const engine::PreferenceStore& store = runtime_->service<engine::PreferenceStore>();
  s.coins = store.storedInt("Coins", 0);
  s.coinsPaid = observer_.coinsPaid();
  s.gold = store.storedInt("Gold", 0);
  s.levelReached = store.storedInt("levelReached", 1);
  s.saved = !store.hasUnsavedChanges();
  s.outcome = observer_.outcome();
  s.levels = observer_.levels();
  for (engine::DataAsset* asset : engine::DataAssets::all()) {
    if (const auto* gun = dynamic_cast<const gunDesDataAsset*>(asset); gun && gun->Buy) s.guns.push_back(gun->name);
  }
  return s;
}

bool Session::finish(std::string& error) {
  // Quitting runs the deactivation hooks (persisters save) and flushes the preference store.
  if (!runtime_->quitRequested()) runtime_->quit();
  engine::log::debug("the player took " + std::to_string(observer_.damageTaken()) + " damage");
  if (writer_ && !writer_->finish()) {
    error = options_.record + ": the recording could not be written completely";
    return false;
  }
  return true;
}

}  // namespace app
