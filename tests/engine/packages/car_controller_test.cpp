/*
 * Drives a box-shaped car over a flat floor with scripted keys and checks its speed, heading and
 * position. The fixture leaves the car parked, with its controller disabled and its body
 * kinematic; enabling the controller frees the body and disabling it parks the car again. Keys
 * stay down until they are released, so each phase of the driving test begins with the keys and
 * motion left by the one before.
 */
#include "engine/packages/car_controller.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/input_settings.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "support/engine_test.h"

namespace {

using engine::KeyCode;
using engine::Vec3;

class CarTest : public gwtest::EngineTest {
 protected:
  CarTest() {
    engine::inputSettings() = engine::InputSettings::defaults();
    keys = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
    auto& ground = engine::SceneObject::create("Floor");
    // A floor 1 unit thick centred at -0.5 has its surface at y = 0, so the car's box, 1 unit high
    // and centred at 0.5, starts exactly on it.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {200, 1, 200};
    auto& car = engine::SceneObject::create("Car");
    car.transform().setPosition({0, 0.5f, 0});
    car.addComponent<engine::BoxCollider>().size = {2, 1, 4};
    body = &car.addComponent<engine::RigidBody>();
    body->mass = 1000;
    body->isKinematic = true;  // parked, as scene data leaves it
    controller = &car.addComponent<engine::CarController>();
    controller->setEnabled(false);
    runFor(0.5f);
  }

  Vec3 position() const { return body->transform().position(); }

  engine::ScriptedInput* keys = nullptr;
  engine::RigidBody* body = nullptr;
  engine::CarController* controller = nullptr;
};

TEST_F(CarTest, ParkedCarStaysWhateverTheInput) {
  keys->press(KeyCode::W);
  runFor(2);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_LT(glm::distance(position(), Vec3(0, 0.5f, 0)), 0.01f);
}

TEST_F(CarTest, DrivesTurnsBrakesAndParks) {
  controller->setEnabled(true);
  EXPECT_FALSE(body->isKinematic);
  keys->press(KeyCode::W);
  runFor(2);
  EXPECT_GT(controller->forwardSpeed(), 5.0f);
  EXPECT_GT(position().z, 4.0f);
  EXPECT_LT(std::abs(position().x), 0.05f) << "no steering, no drift";

  keys->press(KeyCode::D);
  runFor(1);
  EXPECT_GT(body->transform().forward().x, 0.3f) << "steering right turns the car right";
  const Vec3 v = body->velocity();
  // Velocity along the car's right axis is its sideways slip. The axis loses its y part so that
  // vertical movement of the body does not count as sliding.
  EXPECT_LT(std::abs(glm::dot(v, Vec3(body->transform().right().x, 0, body->transform().right().z))), 1.0f)
      << "the tyres keep the car from sliding sideways";

  keys->release(KeyCode::W);
  keys->release(KeyCode::D);
  keys->press(KeyCode::Space);
  // The car has to come to rest here, since the next phase checks that S reverses from a stop.
  runFor(2);
  EXPECT_TRUE(controller->braking());
  EXPECT_LT(std::abs(controller->forwardSpeed()), 0.1f);

  keys->release(KeyCode::Space);
  keys->press(KeyCode::S);
  runFor(1);
  EXPECT_LT(controller->forwardSpeed(), -0.5f) << "from a stop, throttle back reverses";

  // The car is still rolling backwards at this point, so an unchanged position a second later
  // shows that parking also ends the motion.
  controller->setEnabled(false);
  const Vec3 parked = position();
  runFor(1);
  EXPECT_TRUE(body->isKinematic);
  EXPECT_LT(glm::distance(position(), parked), 0.01f);
}

}  // namespace
