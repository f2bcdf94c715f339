#pragma once
// The seat of a drivable car (a component below the car's controller). Entering hides the on-foot
// view, HUD and on-screen controls, shows the car's camera and HUD and, 0.5 s later, hands control to
// the car; leaving reverses it and parks the car.
//  - Entry is taken only while the HUD's enter button ("Hud Canvas" child 26) shows: out of reach,
//    or already driving (the HUD is hidden then), the enter button, the E key and calls by name all do
//    nothing.
//  - E enters while the enter button shows and the player stands at this car; while driving, E leaves.
//  - Leaving during the 0.5 s hand-over cancels it: the car stays parked.
//  - On leaving, the player stands where they rode along; when that spot is inside something solid
//    or below the ground, they stand on the nearest free spot beside the car instead.
//  - autoExitBool, raised by an automatic exit volume, makes the first car to run its frame leave.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class CarController;
class CharacterController;
class RigidBody;
class SceneObject;
}  // namespace engine

class vehicleEnter : public engine::Component {
 public:
  GW_REFLECT(vehicleEnter);

  static constexpr size_t kEnterButton = 26;  // "Hud Canvas" child: the enter button
  static constexpr size_t kEnterSign = 4;     // own child hidden once the car is entered

  engine::Ref<engine::SceneObject> carCamera;
  engine::Ref<engine::SceneObject> carCanvas;
  engine::Ref<engine::SceneObject> hudCanvas;
  engine::Ref<engine::SceneObject> inputHost;
  engine::Ref<engine::CharacterController> characterContr;
  engine::Ref<engine::SceneObject> CameraHolder;
  engine::Ref<engine::CarController> carcontroller;
  engine::Ref<engine::RigidBody> carRigidbody;

  static inline engine::Static<bool> autoExitBool{false};

  void created() override;
  void frame() override;

  void vechileEnterButtonPressed();
  void vechileExitbuttonPresed();
  void autoexit();

  // The player is in this car (from entry until exit).
  bool driving() const { return inside_; }
  // The enter button shows on screen.
  bool enterButtonShown() const;

 private:
  engine::Routine handOver();
  void standBesideCar();

  bool inside_ = false;
};
