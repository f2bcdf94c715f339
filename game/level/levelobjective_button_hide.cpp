/*
 * Hides the objective panel on two independent timelines, one started on the first frame and one
 * by each click; both work on the same animation and text.
 */
#include "game/level/levelobjective_button_hide.h"

#include "engine/animation/animation_controller.h"
#include "engine/core/builder.h"
#include "engine/core/scene_object.h"

GW_DEFINE_TYPE(LevelobjectiveButtonHide) {
  t.field("textobject", &LevelobjectiveButtonHide::textobject);
  t.field("anim", &LevelobjectiveButtonHide::anim);
  t.method("buttonClicked", &LevelobjectiveButtonHide::buttonClicked);
}

void LevelobjectiveButtonHide::firstFrame() {
  anim = object().getComponentInChildren<engine::AnimationController>();
  startRoutine(AutomaticHide());
}

void LevelobjectiveButtonHide::setAnimating(bool on) const {
  if (anim) anim->setEnabled(on);
}

void LevelobjectiveButtonHide::buttonClicked() {
  setAnimating(true);
  startRoutine(QuickHide());
}

// Counted from the first frame, the animation runs from 10 s to 11 s and the text goes at 11.5 s.
engine::Routine LevelobjectiveButtonHide::AutomaticHide() {
  co_await engine::seconds(10);
  setAnimating(true);
  co_await engine::seconds(1);
  setAnimating(false);
  co_await engine::seconds(0.5f);
  if (textobject) textobject->setActive(false);
}

// The click has already started the animation; it stops at 2 s and the text goes at 3 s.
engine::Routine LevelobjectiveButtonHide::QuickHide() {
  co_await engine::seconds(2);
  setAnimating(false);
  co_await engine::seconds(1);
  if (textobject) textobject->setActive(false);
}
