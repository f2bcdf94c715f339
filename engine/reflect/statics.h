#pragma once
// The game's statics (counters and flags shared across scenes) register how to reset themselves, so
// that a test or a new run starts from their values at application start.
#include <functional>

namespace engine::statics {

void addReset(std::function<void()> reset);
void resetAll();

}  // namespace engine::statics
