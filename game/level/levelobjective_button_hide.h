#pragma once
// The level's objective panel. It hides itself: 10 s after its first frame its animation (the panel
// sliding away) plays for 1 s, and half a second later the objective text goes. Its button hides it
// sooner: the animation starts at the click and the text goes 3 s later. The automatic hide keeps
// running after a click and plays its steps again when its time comes.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace engine {
class AnimationController;
class SceneObject;
}  // namespace engine

class LevelobjectiveButtonHide : public engine::Component {
 public:
  GW_REFLECT(LevelobjectiveButtonHide);

  engine::Ref<engine::SceneObject> textobject;
  engine::Ref<engine::AnimationController> anim;

  void firstFrame() override;

  // The panel's button.
  void buttonClicked();

 private:
  engine::Routine AutomaticHide();
  engine::Routine QuickHide();
  void setAnimating(bool on) const;
};
