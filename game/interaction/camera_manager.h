#pragma once
// The look-and-use loop, on the player's camera. Once per check (every frame, every physics step or
// after every frame, as UpdateType says) it casts a ray RaycastDistance long along the camera's view,
// against HitLayer and never against triggers:
//  - a hit on something Damageable while the fire control is held takes 30 from it (TakeDamage(-30));
//  - a hit on an interactable makes it Current (the one looked at before hears OnRaycastFinish() first,
//    in the same check), then uses it if its key went down this frame, else tells it OnRaycast();
//  - anything else (or nothing) hides the prompt and ends the look at Current.
// It runs after the per-frame updates of the things it looks at, so that the press that picks an item
// up is not also seen by that item as a press made while holding it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"

namespace engine {
class Camera;
}

namespace Tessik {

class Interactable;

// The hook the look check runs in.
enum class UpdateType { EveryFrame = 0, PhysicsStep = 1, AfterFrame = 2 };

class CameraManager : public engine::Component {
 public:
  GW_REFLECT(CameraManager);
  static constexpr int kExecutionOrder = 100;

  Tessik::UpdateType UpdateType = Tessik::UpdateType::EveryFrame;
  engine::LayerMask HitLayer = engine::LayerMask::everything();
  float RaycastDistance = 5;
  bool DebugHit = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<Interactable> Current;

  void created() override;
  void frame() override;
  void physicsStep() override;
  void afterFrame() override;

  // Uses Current (also the on-screen Use button).
  void Interact();
  // Put down or throw the carried item, if any (the on-screen Drop and Throw buttons).
  void Drop();
  void Throw();
  void InteractRaycast(Interactable* interactable);

 private:
  void lookCheck();
  void hidePrompt();
};

}  // namespace Tessik
