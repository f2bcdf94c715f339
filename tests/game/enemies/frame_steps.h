#pragma once
// The enemy tests step whole frames of 0.05 s, so that the times the behaviours count line up with
// the frames exactly (float seconds do not always add up to a whole number of frames).
#include <cmath>

#include "support/engine_test.h"

class FrameStepsTest : public gwtest::EngineTest {
 protected:
  static constexpr float kDt = 0.05f;

  void advance(float seconds) { frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
};
