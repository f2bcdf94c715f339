/*
 * Starts a level load and keeps the loading screen in step with it. LoadLevel deals with the ads
 * and then starts LoadAsynchronously, which swaps the menu for the loading screen and passes the
 * load's progress to ShowProgress once per frame.
 */
#include "game/level/level_loader.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/content/scene_manager.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/text.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/economy/ad_manager.h"

GW_DEFINE_TYPE(LevelLoader) {
  t.field("loadingScreen", &LevelLoader::loadingScreen);
  t.field("slider", &LevelLoader::slider);
  t.field("progressText", &LevelLoader::progressText);
  t.field("canvas", &LevelLoader::canvas);
  t.method("LoadLevel", &LevelLoader::LoadLevel);
}

void LevelLoader::created() { canvas = engine::findObject("Canvas"); }

void LevelLoader::LoadLevel(std::string sceneIndex) {
  if (AdManager* ads = AdManager::Instance()) {
    ads->LoadIntestellarAds();
    ads->destroyBanner();
  }
  startRoutine(LoadAsynchronously(std::move(sceneIndex)));
}

// The engine's progress stops at 0.9 until the switch, so 0.9 shows as full.
void LevelLoader::ShowProgress(float loadProgress) {
  // A load progress of 0.45 gives 0.5, shown as 50 percent; the clamp holds anything beyond 0.9 at
  // 1.
  const float progress = std::clamp(loadProgress / 0.9f, 0.0f, 1.0f);
  engine::log::debug(engine::text::general(progress));
  if (slider) slider->setValue(progress);
  if (progressText) progressText->text = engine::text::general(progress * 100) + "%";
}

// Takes the name by value because the routine outlives the call in LoadLevel; a reference could
// dangle after the first co_await.
engine::Routine LevelLoader::LoadAsynchronously(std::string sceneIndex) {
  std::shared_ptr<const engine::SceneLoad> load =
      engine::Runtime::current().service<engine::SceneManager>().loadSceneAsync(sceneIndex);
  // The menu is found by position, so it has to stay the second child of "Canvas".
  if (engine::SceneObject* menu = canvas ? canvas->child(1) : nullptr) menu->setActive(false);
  if (loadingScreen) loadingScreen->setActive(true);
  // A load that fails (a name that is no scene) stops the polling; the loading screen stays up.
  while (!load->isDone() && !load->failed()) {
    ShowProgress(load->progress());
    co_await engine::nextFrame();
  }
}
