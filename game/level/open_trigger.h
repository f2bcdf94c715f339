#pragma once
// A gate the player opens from the HUD: while the player stands in the gate's trigger volume the
// open-gate button (child 25 of "Hud Canvas") shows. GateOpen plays the gate's opening animation and
// sound, takes its colliders away, hides the button and records that a gate was opened (gateOpened
// stays set for the rest of the run).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class AnimationController;
class AudioSource;
class BoxCollider;
class MeshCollider;
class SceneObject;
}  // namespace engine

class OpenTrigger : public engine::Component {
 public:
  GW_REFLECT(OpenTrigger);

  static inline engine::Static<bool> gateOpened{false};

  engine::Ref<engine::AnimationController> anim;
  engine::Ref<engine::SceneObject> hudcanvas;
  // The solid box of the gate (the first box collider on it; the trigger volume comes after it).
  engine::Ref<engine::BoxCollider> colider;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::MeshCollider> meshcolider;

  void firstFrame() override;
  void triggerEntered(engine::Collider& other) override;
  void triggerExited(engine::Collider& other) override;

  // The open-gate button.
  void GateOpen();
};
