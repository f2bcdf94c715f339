#pragma once
// A zombie of the game's own stack built in C++ the way the Zombie template lays it out: body
// collider, attack sphere, kinematic body, agent and obstacle, hit sound, animation controller, and the
// Body (dissolving renderer), HealthBarCanvas (disabled canvas with the fill) and Shadow children.
#include <memory>
#include <string>

#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/fx/renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/enemies/health/behaviour.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/movement/change_material.h"
#include "game/enemies/movement/enemy_animation.h"
#include "game/enemies/movement/enemy_movement.h"

namespace zombierig {

// The booleans of the zombie's controller, all on one idle state: enough to read what the code sets.
inline std::unique_ptr<engine::AnimationControllerAsset> controller() {
  auto asset = std::make_unique<engine::AnimationControllerAsset>();
  for (const char* name : {"Run", "Scream", "jumping", "Entry", "superJump", "Electro"}) {
    engine::AnimationParameter p;
    p.name = name;
    p.type = engine::ParameterType::Bool;
    asset->parameters.push_back(p);
  }
  engine::AnimationLayer layer;
  layer.name = "Base";
  engine::AnimationState idle;
  idle.name = "Idle";
  layer.states.push_back(idle);
  asset->layers.push_back(layer);
  return asset;
}

struct Parts {
  engine::SceneObject* root = nullptr;
  EnemyHealth* health = nullptr;
  EnemyMovement* movement = nullptr;
  engine::AnimationController* anim = nullptr;
  engine::NavAgent* nav = nullptr;
  engine::NavObstacle* obstacle = nullptr;
  engine::BoxCollider* box = nullptr;
  engine::SphereCollider* sphere = nullptr;
  engine::RigidBody* body = nullptr;
  engine::AudioSource* audio = nullptr;
  engine::Renderer* renderer = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Image* bar = nullptr;
  engine::SceneObject* shadow = nullptr;
};

struct Options {
  engine::Vec3 position{0, 0, 0};
  bool withBehaviour = true;
  bool withHealth = true;
  int startHealth = 100;
};

// Builds the zombie outside the scene and adds it, so that every creation hook sees the whole rig.
inline Parts build(engine::AnimationControllerAsset& asset, engine::AudioClip& hitSound, const Options& o = {}) {
  Parts p;
  auto root = engine::SceneObject::createDetached("Zombie");
  root->setTag("Enemy");
  root->transform().setPosition(o.position);

  auto& bodyObject = root->adoptChild(engine::SceneObject::createDetached("Body"));
  p.renderer = &bodyObject.addComponent<engine::Renderer>();
  auto& barObject = root->adoptChild(engine::SceneObject::createDetached("HealthBarCanvas"));
  p.canvas = &barObject.addComponent<engine::Canvas>();
  p.canvas->setEnabled(false);
  auto& fill = barObject.adoptChild(engine::SceneObject::createDetached("Fill"));
  p.bar = &fill.addComponent<engine::Image>();
  p.shadow = &root->adoptChild(engine::SceneObject::createDetached("Shadow"));

  p.box = &root->addComponent<engine::BoxCollider>();
  p.box->size = {0.6f, 1.8f, 0.4f};
  p.sphere = &root->addComponent<engine::SphereCollider>();
  p.sphere->isTrigger = true;
  p.sphere->radius = 1.3f;
  p.body = &root->addComponent<engine::RigidBody>();
  p.body->isKinematic = true;
  p.body->freezeRotation = true;
  p.audio = &root->addComponent<engine::AudioSource>();
  p.audio->clip = &hitSound;
  p.audio->playOnStart = false;
  p.nav = &root->addComponent<engine::NavAgent>();
  p.nav->speed = 3.5f;
  p.nav->radius = 0.4f;
  p.nav->height = 1.8f;
  p.nav->stoppingDistance = 1;
  p.obstacle = &root->addComponent<engine::NavObstacle>();
  p.anim = &root->addComponent<engine::AnimationController>();
  p.anim->controller = &asset;
  p.movement = &root->addComponent<EnemyMovement>();
  root->addComponent<EnemyAnimation>();
  root->addComponent<changeMaterial>();
  if (o.withHealth) {
    p.health = &root->addComponent<EnemyHealth>();
    p.health->health = o.startHealth;
    p.health->boxCollider = p.box;
    p.health->sphereCollider = p.sphere;
    p.health->navMeshAgent = p.nav;
    p.health->healthBar = p.bar;
    p.health->enemyShadow = p.shadow;
  }
  if (o.withBehaviour) root->addComponent<Behaviour>();

  p.root = &engine::Runtime::current().scene().adopt(std::move(root));
  return p;
}

}  // namespace zombierig
