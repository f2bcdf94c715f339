#pragma once
// The allied gunner's three looping poses, one boolean each on its animation controller.
namespace engine {
class AnimationController;
}

namespace ally {

enum class Pose { Walk, Shoot, Idle };

// Sets the pose's boolean and clears the two others; nothing without a controller.
void showPose(engine::AnimationController* anim, Pose pose);

}  // namespace ally
