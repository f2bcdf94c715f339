#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What a run prints on stderr for one debug and one error line.
std::string printed(bool verbose) {
  engine::log::setEcho(true);
  engine::log::setVerbose(verbose);
  testing::internal::CaptureStderr();
  engine::log::debug("health filled");
  engine::log::error("the store cannot be written");
  std::string out = testing::internal::GetCapturedStderr();
  engine::log::setVerbose(false);
  engine::log::setEcho(false);  // back to how the test binaries run
  return out;
}

TEST(Log, DebugLinesReachTheTerminalOnlyWhenVerboseAndErrorsAlways) {
  EXPECT_EQ(printed(false), "error: the store cannot be written\n");
  EXPECT_EQ(printed(true), "health filled\nerror: the store cannot be written\n");
}

// The test binaries capture throughout (tests/support/main.cpp); this test leaves it so.
TEST(Log, CaptureKeepsDebugLinesWhateverTheTerminalShows) {
  engine::log::clearCaptured();
  printed(false);
  EXPECT_EQ(engine::log::count("health filled"), 1);
  engine::log::clearCaptured();
}

}  // namespace
