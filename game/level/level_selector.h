#pragma once
// The main menu's level buttons: button i (from 1) opens level i with the "GunFire" sound; buttons
// beyond the highest level reached are locked on the first frame.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class Button;
}

class LevelLoader;

class LevelSelector : public engine::Component {
 public:
  GW_REFLECT(LevelSelector);

  std::vector<engine::Ref<engine::Button>> levelButtons;
  engine::Ref<LevelLoader> levelLoader;

  void firstFrame() override;

  void Select(std::string levelName);
};
