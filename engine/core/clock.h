#pragma once
// Frame time and the game's clocks. Scaled time stops at time scale 0; inside a physics-step hook the
// frame time is the fixed step.
#include <cstdint>

namespace engine {

struct Clock {
  float deltaTime = 0;  // scaled frame time (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;          // constant setting, unaffected by the time scale
  float maximumDeltaTime = 1.0f / 3.0f;  // very long frames (load hitches) are cut to this
  float timeScale = 1;
  double time = 0;       // scaled seconds since the start of the run
  double fixedTime = 0;  // time of the current or latest fixed step
  double unscaledTime = 0;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float gameTime();
float fixedTime();
float timeScale();
void setTimeScale(float scale);
uint64_t frameCount();

}  // namespace engine
