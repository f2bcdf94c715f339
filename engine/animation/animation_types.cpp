/*
 * Registers the animation module's reflected types in one call: parts such as events, conditions
 * and states come before the clip and controller assets that hold them, and the component comes
 * last.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/controller_asset.h"
#include "engine/core/builder.h"

namespace engine {

void registerAnimationTypes() {
  registerType<AnimationEvent>();
  registerType<TransformTrack>();
  registerType<AnimationClip>();
  registerType<AnimationParameter>();
  registerType<AnimationCondition>();
  registerType<AnimationTransition>();
  registerType<AnimationState>();
  registerType<AnimationLayer>();
  registerType<AnimationControllerAsset>();
  registerType<AnimationController>();
}

}  // namespace engine
