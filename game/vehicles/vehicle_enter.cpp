/*
 * Switches between walking and driving by turning two sets of objects on and off around one flag,
 * `inside_`. The enter and exit methods test the flag first and change it before anything else, so
 * a repeated call does nothing. Entering starts handOver(), which reads the flag again after its
 * wait to see whether the player is still in the car. Each frame deals with a pending automatic
 * exit before it looks at the keyboard.
 */
#include "game/vehicles/vehicle_enter.h"

#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/packages/car_controller.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "game/vehicles/exit_spot.h"

GW_DEFINE_TYPE(vehicleEnter) {
  t.field("carCamera", &vehicleEnter::carCamera);
  t.field("carCanvas", &vehicleEnter::carCanvas);
  t.field("hudCanvas", &vehicleEnter::hudCanvas);
  t.field("inputHost", &vehicleEnter::inputHost);
  t.field("characterContr", &vehicleEnter::characterContr);
  t.field("CameraHolder", &vehicleEnter::CameraHolder);
  t.field("carcontroller", &vehicleEnter::carcontroller);
  t.field("carRigidbody", &vehicleEnter::carRigidbody);
  t.method("vechileEnterButtonPressed", &vehicleEnter::vechileEnterButtonPressed);
  t.method("vechileExitbuttonPresed", &vehicleEnter::vechileExitbuttonPresed);
}

namespace {
void setActive(const engine::Ref<engine::SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

void vehicleEnter::created() {
  // Both objects are looked up by name, which replaces whatever the scene had assigned to these
  // two fields.
  hudCanvas = engine::findObject("Hud Canvas");
  inputHost = engine::findObject("InputHost");
}

bool vehicleEnter::enterButtonShown() const {
  if (!hudCanvas) return false;
  // The button is found by its position among the HUD's children, so reordering them changes which
  // object is tested here. The whole hierarchy counts: a button that is on below a hidden HUD is
  // not shown.
  const engine::SceneObject* button = hudCanvas->child(kEnterButton);
  return button && button->activeInHierarchy();
}

void vehicleEnter::frame() {
  autoexit();
  // E is the keyboard's enter and exit button: it acts only when the button it stands for would.
  if (!engine::Runtime::current().service<engine::Input>().keyDown(engine::KeyCode::E)) return;
  if (inside_) {
    // Returning right after the exit keeps one key press from leaving the car and entering it
    // again in the same frame.
    vechileExitbuttonPresed();
    return;
  }
  const engine::SceneObject* player = engine::findObject("Player");
  // The HUD button is shared by all cars, so it cannot tell which one is meant. The entry volume
  // makes the player its child, and being below this car's root therefore picks this car.
  if (player && player->isDescendantOf(object().root())) vechileEnterButtonPressed();
}

void vehicleEnter::vechileEnterButtonPressed() {
  if (inside_ || !enterButtonShown()) return;
  inside_ = true;
  engine::log::debug("vechile enter button pressed");
  setActive(CameraHolder, false);
  if (characterContr) characterContr->setEnabled(false);
  setActive(hudCanvas, false);
  setActive(inputHost, false);
  setActive(carCamera, true);
  setActive(carCanvas, true);
  engine::log::debug("player enter in vechicle");
  startRoutine(handOver());
  if (engine::SceneObject* sign = object().child(kEnterSign)) sign->setActive(false);
}

engine::Routine vehicleEnter::handOver() {
  co_await engine::seconds(0.5f);
  if (!inside_) co_return;  // left during the hand-over: the car stays parked
  // The controller is kept in the field because the exit uses the same reference to switch it off.
  carcontroller = object().getComponentInParent<engine::CarController>();
  if (carcontroller) carcontroller->setEnabled(true);
  // Forces do not move a kinematic body, so the car can be driven only once this is cleared; the
  // exit sets it again to park the car.
  if (carRigidbody) carRigidbody->isKinematic = false;
}

void vehicleEnter::vechileExitbuttonPresed() {
  if (!inside_) return;
  inside_ = false;
  setActive(hudCanvas, true);
  setActive(inputHost, true);
  if (characterContr) characterContr->setEnabled(true);
  setActive(CameraHolder, true);
  setActive(carCamera, false);
  setActive(carCanvas, false);
  if (carRigidbody) carRigidbody->isKinematic = true;
  if (carcontroller) carcontroller->setEnabled(false);
  standBesideCar();
  engine::log::debug("player exit from vechicle");
}

void vehicleEnter::autoexit() {
  if (!autoExitBool) return;
  vechileExitbuttonPresed();
  autoExitBool = false;
}

void vehicleEnter::standBesideCar() {
  if (!characterContr) return;
  // The root is passed because exitSpot() measures the car by the box colliders on that very
  // object. An empty result leaves the player's position as it is.
  if (auto spot = exitSpot(*characterContr, object().root())) characterContr->transform().setPosition(*spot);
}
