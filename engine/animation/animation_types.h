#pragma once
namespace engine {
// Makes the animation module's components and assets known to scene files by name.
void registerAnimationTypes();
}  // namespace engine
