#pragma once
// A fresh runtime with a physics world, helpers that build small scenes, and the process-wide physics
// settings restored after each test.
#include <string>

#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/queries.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/settings.h"
#include "support/engine_test.h"

namespace physicstest {

using engine::SceneObject;
using engine::Vec3;

class PhysicsTest : public gwtest::EngineTest {
 protected:
  PhysicsTest() : saved_(engine::physicsSettings()) {}
  ~PhysicsTest() override { engine::physicsSettings() = saved_; }

  engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(rt); }

  static SceneObject& object(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
    SceneObject& o = SceneObject::create(name, parent);
    o.transform().setPosition(position);
    return o;
  }
  static engine::BoxCollider& box(SceneObject& o, const Vec3& size, bool trigger = false) {
    auto& b = o.addComponent<engine::BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return b;
  }
  static engine::SphereCollider& sphere(SceneObject& o, float radius, bool trigger = false) {
    auto& s = o.addComponent<engine::SphereCollider>();
    s.radius = radius;
    s.isTrigger = trigger;
    return s;
  }
  // A static floor whose top is at y = 0.
  static engine::BoxCollider& floor(float size = 40) { return box(object("Floor", {0, -0.5f, 0}), {size, 1, size}); }

 private:
  engine::PhysicsSettings saved_;
};

}  // namespace physicstest
