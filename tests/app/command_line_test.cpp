// The command line: values a run cannot play with are refused with a message that says what is
// allowed, and good values reach the options.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// The result of one command line. An empty status means the arguments were accepted; a filled one
// is the exit code of a run that was turned away.
struct Parsed {
  std::optional<int> status;
  app::Command command;
  std::string err;
};

// Takes the arguments by value so that the program name can be put in front, in the place of
// argv[0].
Parsed parse(std::vector<std::string> args) {
  args.insert(args.begin(), "gravewatch");
  // These pointers borrow the characters of the strings in args, so the insert has to come first:
  // a later change to args could leave them dangling. No null pointer follows the last one, so
  // argc alone marks the end.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p;
  std::ostringstream out, err;
  p.status = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.command, out, err);
  p.err = err.str();
  return p;
}

TEST(CommandLine, RefusesValuesARunCannotPlayWith) {
  // Each message is matched as a substring. Rows that give only "got ..." show that the refused
  // text is quoted as it was typed. The frame counts fail in different ways: 18446744073709551615
  // still fits 64 bits but is over the limit, while 99999999999999999999 does not fit at all.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--fixed-dt", "nan"}, "--fixed-dt: expected a frame time in seconds, a number from 0.001 to 1, got nan"},
      {{"--fixed-dt", "inf"}, "--fixed-dt: expected a frame time in seconds, a number from 0.001 to 1, got inf"},
      {{"--fixed-dt", "0"}, "got 0"},
      {{"--seconds", "inf"}, "--seconds: expected simulated seconds, a number above 0 up to 1000000, got inf"},
      {{"--seconds", "nan"}, "--seconds: expected simulated seconds"},
      {{"--seconds", "1e300"}, "got 1e300"},
      {{"--seconds", "-1"}, "got -1"},
      {{"--frames", "99999999999999999999"},
       "--frames: expected a frame count, a whole number from 1 to 100000000, got 99999999999999999999"},
      {{"--frames", "18446744073709551615"}, "got 18446744073709551615"},
      {{"--frames", "0"}, "got 0"},
      {{"--frames", "1e3"}, "got 1e3"},
      {{"--seed", "-1"}, "--seed: expected a seed, a whole number from 0 to 18446744073709551615, got -1"},
      {{"--seed", "18446744073709551616"}, "got 18446744073709551616"},
      {{"--seed", "0x10"}, "got 0x10"},
      {{"--seed", "+5"}, "got +5"},
      {{"--headless", "--screenshot", "s.png"}, "--screenshot needs the window"},
      {{"--until", "Level2"}, "--until ends the bot's way through the levels from the start-up scene"},
      {{"--autoplay", "--scene", "Level1", "--until", "Level2"}, "it needs --autoplay and no --scene"},
      {{"--headless", "--gles"}, "--gles chooses the window's graphics"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    // Stops the whole test when a row is accepted, because the next line dereferences status.
    // Printing args[1] means that each row needs at least two arguments.
    ASSERT_TRUE(p.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(*p.status, 0);
    EXPECT_THAT(p.err, HasSubstr(c.message));
  }
}

TEST(CommandLine, GoodValuesReachTheOptions) {
  // The frame count and the seed sit exactly on their upper limits, which shows that both limits
  // are inclusive.
  const Parsed p = parse({"--headless", "--frames", "100000000", "--seconds", "0.5", "--fixed-dt", "0.02", "--seed",
                          "18446744073709551615", "--scene", "Level1"});
  ASSERT_FALSE(p.status) << p.err;
  const app::Options& o = p.command.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 100000000u);
  EXPECT_EQ(o.seconds, 0.5);
  // 0.02 has no exact binary form, so the comparison is with the nearest float; 0.5 above is
  // exact.
  EXPECT_EQ(o.fixedDt, 0.02f);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.scene, "Level1");
  EXPECT_EQ(parse({"--seed", "0"}).command.options.seed, 0u);
  EXPECT_TRUE(parse({"--gles"}).command.options.gles);
}

}  // namespace
