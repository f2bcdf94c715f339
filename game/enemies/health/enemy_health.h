#pragma once
// The health of the game's own enemies: takes the player's damage, flashes the health bar, plays the
// hit sound and the "Scream" reaction, and at zero runs the death sequence (colliders off, agent
// stopped, shadow hidden, body frozen and handed to its ragdoll, score awarded, dissolve, and the
// enemy deactivated two seconds later).
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/fx/material.h"
#include "game/core/idamageble.h"
#include "game/enemies/enemy.h"

namespace engine {
class AudioSource;
class BoxCollider;
class Canvas;
class Image;
class NavAgent;
class Renderer;
class RigidBody;
class SceneObject;
class SphereCollider;
}  // namespace engine

class WeaponInHand;

class EnemyHealth : public Enemy, public Idamageble {
 public:
  GW_REFLECT(EnemyHealth);

  engine::Ref<engine::RigidBody> EnemyRigidbody;
  // The body collider that shots hit, and the second one; both go off at death.
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<engine::SphereCollider> sphereCollider;
  engine::Ref<engine::NavAgent> navMeshAgent;
  // The bar's fill.
  engine::Ref<engine::Image> healthBar;
  // Denominator of the bar's fill.
  float startHealth = 0;
  // Its clip is the hit sound.
  engine::Ref<engine::AudioSource> enemyAudio;
  engine::Ref<engine::SceneObject> enemyShadow;
  // The weapon in hand, when the scene has one.
  engine::Ref<WeaponInHand> mainGunScript;
  int scoreValue = 10;
  // Holds the bar; enabled only for a moment after each hit.
  engine::Ref<engine::Canvas> healthBarObject;
  // Dissolve amount written to the body's material.
  float disolvevalue = 0.1f;
  // Dissolve growth per second of the physics time step.
  float DisolveSpeed = 0.3f;
  engine::MaterialPropertyBlock _propBlock;
  engine::Ref<engine::Renderer> _renderer;

  float Health() const override { return health_; }
  void SetHealth(float value) override { health_ = value; }

  void created() override;
  void activated() override;
  void frame() override;

  void Init() override;
  void TakeDamage(float amount) override;
  // The death sequence. Area weapons that kill outright call it directly (after setting Health to 0 or
  // below) and lower the count of enemies alive themselves.
  void EnemyDeath();
  // One dissolve step; does nothing while the enemy is alive.
  void disolveMethod();
  // The ragdoll step: the animation controller goes off.
  void ActivateRugdoll();

 private:
  engine::Routine EnableDisableHealthBar();
  engine::Routine Screaming();
  engine::Routine DelayinDisappear();
  void disableAllCollider();
  void DestroyEnemyShadow();
  void Destroy();
  void newVoid();

  // The Idamageble health; 0 until Init, so an enemy counts as dead before its first frame.
  float health_ = 0;
};
