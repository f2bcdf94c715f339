#pragma once
// The pause-and-animate pattern of the scripted enemy moves (a jump over an obstacle, an entry
// animation): the enemy stops chasing and plays one animation boolean, resumes chasing after
// `firstDelay` and gets its navigation obstacle back `secondDelay` later. The routine belongs to the
// component that starts it.
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class AnimationController;
}

class EnemyMovement;

engine::Routine PauseAndAnimate(engine::Ref<EnemyMovement> enemy, engine::Ref<engine::AnimationController> anim,
                                const char* boolean, float firstDelay, float secondDelay);
