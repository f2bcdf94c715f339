#pragma once
// Chasing: while `movement` is set the enemy runs ("Run") and its navigation agent heads for the
// player every frame; otherwise it stands with the agent off. The enemy's clips end the electric-shock
// and super-jump states through animation events.
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "game/enemies/enemy.h"

namespace engine {
class AnimationControllerAsset;
class NavAgent;
class NavObstacle;
class SceneObject;
}  // namespace engine

class EnemyMovement : public Enemy {
 public:
  GW_REFLECT(EnemyMovement);

  engine::Ref<engine::NavObstacle> navObstacle;
  engine::Ref<engine::SceneObject> player;
  engine::Ref<engine::NavAgent> nav;
  // Chasing the player.
  bool movement = false;
  // The fast-run state; the attack ends it on reaching the player.
  bool fastRun = false;

  void created() override;
  void frame() override;

  void NavMeshDisable();
  void NavMeshEnable();

 private:
  // Sets "Run" by its number, looked up once per controller asset: it is set every frame.
  void setRun(bool run);

  // Animation events.
  void ElectroStop();
  void ElectroStop2();
  void superjumpStop();
  void superjumpStop2();

  const engine::AnimationControllerAsset* runAsset_ = nullptr;
  int runId_ = -1;
};
