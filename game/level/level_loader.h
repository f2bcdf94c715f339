#pragma once
// The main menu's loading screen: loads a level scene asynchronously and shows its progress. Loading
// first shows the interstitial when one is ready and removes the banner. While the level loads, the
// menu (child 1 of "Canvas") is hidden and the loading screen shown.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

class LevelLoader : public engine::Component {
 public:
  GW_REFLECT(LevelLoader);

  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> progressText;
  engine::Ref<engine::SceneObject> canvas;

  void created() override;

  void LoadLevel(std::string sceneIndex);
  // Shows the engine's load progress (0..0.9 while loading) as 0..1 on the slider and in percent.
  void ShowProgress(float loadProgress);

 private:
  engine::Routine LoadAsynchronously(std::string sceneIndex);
};
