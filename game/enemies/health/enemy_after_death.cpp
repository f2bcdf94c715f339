/*
 * Dissolves a dead enemy's body, then settles the kill. disolveMethod sets a flag and starts a
 * Dissolve routine, and frame starts another on each frame after that. Every routine waits 2 s,
 * adds one step to the dissolve and waits 2 s more, so the overlapping routines together give a
 * gradual fade. The first to finish lowers the enemy count, adds the score and destroys the
 * object.
 */
#include "game/enemies/health/enemy_after_death.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/fx/renderer.h"
#include "game/core/score_manager.h"
#include "game/enemies/waves/wave_spawner.h"

GW_DEFINE_TYPE(EnemyAfterDeath) {
  t.field("disolvevalue", &EnemyAfterDeath::disolvevalue);
  t.field("DisolveSpeed", &EnemyAfterDeath::DisolveSpeed);
  t.field("_renderer", &EnemyAfterDeath::_renderer);
  t.field("giftprefab", &EnemyAfterDeath::giftprefab);
  t.field("enemyDisappear", &EnemyAfterDeath::enemyDisappear);
  t.field("scoreValue", &EnemyAfterDeath::scoreValue);
  t.method("disolveMethod", &EnemyAfterDeath::disolveMethod);
  t.method("GiftAfterDeath", &EnemyAfterDeath::GiftAfterDeath);
  t.method("CoinsAfterDeath", &EnemyAfterDeath::CoinsAfterDeath);
}

void EnemyAfterDeath::created() {
  _propBlock = engine::MaterialPropertyBlock();
  _renderer = object().getComponentInChildren<engine::Renderer>();
}

void EnemyAfterDeath::frame() {
  if (enemyDisappear) startRoutine(Dissolve());
}

void EnemyAfterDeath::disolveMethod() {
  enemyDisappear = true;
  startRoutine(Dissolve());
}

void EnemyAfterDeath::GiftAfterDeath() {
  if (giftprefab) engine::instantiate(*giftprefab, transform().position(), engine::Quat{1, 0, 0, 0});
}

void EnemyAfterDeath::CoinsAfterDeath() {}

engine::Routine EnemyAfterDeath::Dissolve() {
  co_await engine::seconds(2);
  if (_renderer) {
    // Reading the renderer's block first keeps its other properties when the block is written
    // back.
    _renderer->getPropertyBlock(_propBlock);
    // One frame's step: at 0.02 s per frame and a speed of 0.3 the value grows by 0.006.
    disolvevalue += engine::deltaTime() * DisolveSpeed;
    _propBlock.setFloat("_DissolveAmount", disolvevalue);
    _renderer->setPropertyBlock(_propBlock);
  }
  co_await engine::seconds(2);
  if (counted_) co_return;
  counted_ = true;
  WaveSpawner::EnemiesAlive -= 1;
  ScoreManager::score += scoreValue;
  engine::destroy(object());
}
