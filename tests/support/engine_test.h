#pragma once
// A fresh runtime per test, a frame driver and the captured log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/statics.h"

namespace gwtest {

// A scratch folder of this test process: ctest runs tests in parallel processes, so fixed names would
// share files (a preference store, a content folder) between them.
inline std::filesystem::path ownTempDir(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) / (name + "_" + std::to_string(getpid()));
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    engine::log::clearCaptured();
    engine::statics::resetAll();
    rt.clock().fixedDeltaTime = 0.02f;
  }

  // Runs `n` frames of `dt` seconds each.
  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) rt.frame(dt);
  }
  // Runs frames of `dt` until `done()` holds or `seconds` have passed; whether it holds.
  template <class F>
  bool runUntil(F done, float seconds, float dt) {
    for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
      if (done()) return true;
      rt.frame(dt);
    }
    return done();
  }
  // Runs frames of `dt` until `seconds` of game time have passed.
  void runFor(float seconds, float dt = 1.0f / 60.0f) {
    const double end = rt.clock().time + seconds - 1e-9;
    while (rt.clock().time < end) rt.frame(dt);
  }

  engine::Runtime rt;
};

}  // namespace gwtest
