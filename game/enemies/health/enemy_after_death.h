#pragma once
// The after-death of enemies driven by the enemy-AI package, whose death notification calls
// disolveMethod (scene data wires it): the body dissolves, and 4 s after the death the count of enemies
// alive drops, the score rises and the enemy is destroyed.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/fx/material.h"

namespace engine {
class Renderer;
class Template;
}  // namespace engine

class EnemyAfterDeath : public engine::Component {
 public:
  GW_REFLECT(EnemyAfterDeath);

  float disolvevalue = 0.1f;
  float DisolveSpeed = 0.3f;
  engine::MaterialPropertyBlock _propBlock;
  engine::Ref<engine::Renderer> _renderer;
  // The pickup GiftAfterDeath drops.
  engine::Template* giftprefab = nullptr;
  // Set once the dissolve has begun.
  bool enemyDisappear = false;
  int scoreValue = 10;

  void created() override;
  void frame() override;

  // Entry point of the death notification.
  void disolveMethod();
  void GiftAfterDeath();
  void CoinsAfterDeath();

 private:
  engine::Routine Dissolve();

  // Dissolve routines start once per frame; the first to finish counts the kill and destroys the
  // enemy. Destruction takes effect at the end of the frame, so this keeps a second routine finishing
  // in the same frame from counting the kill again.
  bool counted_ = false;
};
