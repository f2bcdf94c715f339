#pragma once
// The modular player's way of using things. Every frame it looks along the view of the player's camera:
// a first ray, 10 m long against collisionLayer, finds what blocks the view; a second one along the same
// line, as far as that first hit plus 0.05 m, looks for an interactable on interactionLayer. A plain
// Interactable found there is selected when the blocking hit lies within its interactRange (plus the same
// 0.05 m): its description shows beside the key badge, and the interact input uses it. Something on the
// interaction layer that is not an Interactable leaves the hint as it was for that frame. With nothing
// blocking the view within 10 m, the second ray is 10 m long too, so an interactable that does not block
// the first ray is never within reach (interactables block it: collisionLayer holds their layer).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/layer_mask.h"
#include "engine/core/reflect.h"

class PlayerInput;
class InteractionControllerUI;

namespace engine {
class Transform;
}

class InteractionController : public engine::Component {
 public:
  GW_REFLECT(InteractionController);

  static constexpr float kRayLength = 10;
  static constexpr float kMargin = 0.05f;

  engine::LayerMask collisionLayer = engine::LayerMask::everything();
  engine::LayerMask interactionLayer;
  engine::Ref<PlayerInput> input;
  engine::Ref<InteractionControllerUI> ui;
  engine::Ref<engine::Transform> mainCamera;

  void firstFrame() override;
  void frame() override;
};
