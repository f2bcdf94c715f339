/*
 * Compares the wanted pose with each of the three in turn, so one call both sets and clears.
 */
#include "game/ally/ally_animation.h"

#include "engine/animation/animation_controller.h"

namespace ally {

void showPose(engine::AnimationController* anim, Pose pose) {
  if (!anim) return;
  anim->setBool("Walk", pose == Pose::Walk);
  anim->setBool("shoot", pose == Pose::Shoot);
  anim->setBool("idle", pose == Pose::Idle);
}

}  // namespace ally
