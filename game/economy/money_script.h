#pragma once
// Scene data only: a money value with the player it belongs to. No behaviour reads it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}
class PlayerHealth;

class MoneyScript : public engine::Component {
 public:
  GW_REFLECT(MoneyScript);

  int moneyValue = 10;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<PlayerHealth> playerHealth;
};
