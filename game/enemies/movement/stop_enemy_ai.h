#pragma once
// On an enemy-AI agent used as a scripted ally: sends it to a first destination on its first frame,
// and while updateDestination is set (the allied-gunner script sets it) to the second one every frame.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/math/math.h"

namespace engine {
class AiAgent;
class Transform;
}  // namespace engine

class StopEnemyAI : public engine::Component {
 public:
  GW_REFLECT(StopEnemyAI);

  bool updateDestination = false;
  // The package's event interface on the same object.
  engine::Ref<engine::AiAgent> EventsManager;
  engine::Vec3 firstDestination{0, 0, 0};
  engine::Ref<engine::Transform> secondDestination;

  void firstFrame() override;
  void frame() override;

  void NewDestination();
};
