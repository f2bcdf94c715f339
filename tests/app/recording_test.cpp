/*
 * Checks the text form of recorded input at three levels: one frame to a line and back, a whole
 * file through the writer and the reader, and playback frame by frame. busyFrame supplies an input
 * frame with many fields set, and expectSame compares what comes back without a tolerance, because
 * a replay repeats a run only if the numbers return unchanged. The two tables of bad input pair a
 * text with a fragment of the expected error, so changing the wording of a message can break these
 * tests.
 */
#include "app/recording.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::KeyCode;

// Values such as 1/3, -3/7 and 0.1 have no exact binary form, so a writer that rounds to too few
// digits shows up as a difference. The touch ids 3 and 7 are not their positions in the list,
// which would expose a reader that numbers touches by index.
engine::InputFrame busyFrame() {
  engine::InputFrame f;
  f.keys.set(static_cast<size_t>(KeyCode::W));
  f.keys.set(static_cast<size_t>(KeyCode::Mouse0));
  f.keys.set(static_cast<size_t>(KeyCode::LeftShift));
  // Binary 101 is 5: bits 0 and 2 are set and bit 1 is clear, so a mix-up of the bits changes the
  // value.
  f.mouseButtons = 0b101;
  f.mousePosition = {640.25f, 359.75f};
  f.mouseDelta = {0.1f, -3.0f / 7.0f};
  f.scroll = -1;
  f.device.action1.value = 1;
  f.device.action4.value = 0.333333343f;
  f.device.rightTrigger.value = 0.5f;
  f.device.direction = {-0.70710677f, 0.70710677f, false};
  f.device.rightStick = {1.0f / 3.0f, -0.1f, false};
  f.touches = {{3, {10.5f, 20.125f}}, {7, {1279, 0}}};
  return f;
}

// EXPECT_EQ on floats is an exact comparison, with no allowance for rounding as EXPECT_FLOAT_EQ
// would give.
void expectSame(const engine::InputFrame& a, const engine::InputFrame& b) {
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.mouseButtons, b.mouseButtons);
  EXPECT_EQ(a.mousePosition, b.mousePosition);
  EXPECT_EQ(a.mouseDelta, b.mouseDelta);
  EXPECT_EQ(a.scroll, b.scroll);
  const engine::ControllerDevice &x = a.device, &y = b.device;
  EXPECT_EQ(x.action1.value, y.action1.value);
  EXPECT_EQ(x.action2.value, y.action2.value);
  EXPECT_EQ(x.action3.value, y.action3.value);
  EXPECT_EQ(x.action4.value, y.action4.value);
  EXPECT_EQ(x.rightTrigger.value, y.rightTrigger.value);
  EXPECT_EQ(x.direction.x, y.direction.x);
  EXPECT_EQ(x.direction.y, y.direction.y);
  EXPECT_EQ(x.rightStick.x, y.rightStick.x);
  EXPECT_EQ(x.rightStick.y, y.rightStick.y);
  // The loop indexes both lists by the length of a, so different lengths must stop here. ASSERT
  // returns from this helper only; the calling test goes on.
  ASSERT_EQ(a.touches.size(), b.touches.size());
  for (size_t i = 0; i < a.touches.size(); ++i) {
    EXPECT_EQ(a.touches[i].id, b.touches[i].id);
    EXPECT_EQ(a.touches[i].position, b.touches[i].position);
  }
}

// Covers both ends of the format: a default frame, where members are left out and must come back
// as defaults, and a full one.
TEST(Recording, FramesRoundTripBitForBit) {
  const std::vector<app::RecordedFrame> frames = {
      {1.0f / 60.0f, engine::InputFrame{}},
      {0.0123456789f, busyFrame()},
  };
  for (const app::RecordedFrame& f : frames) {
    auto back = app::frameFromLine(app::frameToLine(f));
    // Leaves the test before value() is used on a result that holds an error.
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().dt, f.dt);
    expectSame(back.value().input, f.input);
  }
  // An idle frame writes nothing but its frame time.
  EXPECT_EQ(app::frameToLine(frames[0]).find("keys"), std::string::npos);
}

// Most lines break one rule just past its limit or with a wrong type. The numbers 8.9e77 and -1e39
// are valid JSON but lie beyond the float range of about 3.4e38, and 1099511627776 is 2^40, too
// large for a 32-bit touch id. A mouse-button value of 128 is refused because it needs an eighth
// bit.
TEST(Recording, RejectsWhatTheFormatDoesNotAllow) {
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {"{\"keys\":[]}", "missing \"dt\""},
      {"{\"dt\":-0.1}", "frame time"},
      {"{\"dt\":2}", "frame time"},
      {"{\"dt\":0.01,\"keys\":[\"NoSuchKey\"]}", "unknown key"},
      {"{\"dt\":0.01,\"keys\":[\"None\"]}", "unknown key"},
      {"{\"dt\":0.01,\"keys\":\"W\"}", "list of key names"},
      {"{\"dt\":0.01,\"mb\":-1}", "mouse-button"},
      {"{\"dt\":0.01,\"mb\":128}", "mouse-button"},
      {"{\"dt\":0.01,\"pos\":[1]}", "[x, y]"},
      {"{\"dt\":0.01,\"delta\":[1,\"a\"]}", "[x, y]"},
      {"{\"dt\":0.01,\"delta\":[8.9e77,0]}", "[x, y]"},
      {"{\"dt\":0.01,\"scroll\":-1e39}", "\"scroll\" must be a number"},
      {"{\"dt\":0.01,\"dev\":[0,0,0,0,0,0,0,0]}", "9 controller values"},
      {"{\"dt\":0.01,\"dev\":[2,0,0,0,0,0,0,0,0]}", "buttons in 0..1"},
      {"{\"dt\":0.01,\"dev\":[0,0,0,0,-0.5,0,0,0,0]}", "buttons in 0..1"},
      {"{\"dt\":0.01,\"dev\":[0,0,0,0,0,0,0,0,1.5]}", "sticks in -1..1"},
      {"{\"dt\":0.01,\"touch\":[[1,2]]}", "[id, x, y]"},
      {"{\"dt\":0.01,\"touch\":[[1.5,2,3]]}", "[id, x, y]"},
      {"{\"dt\":0.01,\"touch\":[[1099511627776,2,3]]}", "[id, x, y]"},
      {"{\"dt\":0.01,\"touch\":[[-1099511627776,2,3]]}", "[id, x, y]"},
      {"{\"dt\":0.01,\"extra\":1}", "unknown member"},
  };
  for (const auto& c : cases) {
    auto r = app::frameFromLine(c.line);
    ASSERT_FALSE(r) << c.line;
    // The reason must appear somewhere in the message, so a line refused for the wrong reason
    // fails too.
    EXPECT_NE(r.error().find(c.why), std::string::npos) << c.line << " -> " << r.error();
  }
}

class RecordingFile : public ::testing::Test {
 protected:
  // The process id and the test's name keep test processes that run at the same time from sharing
  // a file.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("gw_recording_" + std::to_string(getpid()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
  // Removing a path that does not exist is no error, so a test that stops before writing is
  // cleaned up the same way.
  ~RecordingFile() override { std::filesystem::remove(file); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // reader opens the file. Binary mode keeps each newline as written.
  void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

// The inner block ends the writer's life before the file is read, so the reader sees a finished
// file and not one still open for writing.
TEST_F(RecordingFile, WriterAndReaderAgree) {
  {
    auto w = app::RecordingWriter::create(file, {"Level1", 42, 800, 600, false, true});
    ASSERT_TRUE(w) << w.error();
    w.value()->write({0.02f, busyFrame()});
    w.value()->write({0.03f, engine::InputFrame{}});
    ASSERT_TRUE(w.value()->finish());
  }
  auto r = app::readRecording(file);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value().header.scene, "Level1");
  EXPECT_EQ(r.value().header.seed, 42u);
  EXPECT_EQ(r.value().header.screenWidth, 800);
  EXPECT_EQ(r.value().header.screenHeight, 600);
  EXPECT_TRUE(r.value().header.touchFollowsUse);
  ASSERT_EQ(r.value().frames.size(), 2u);
  EXPECT_EQ(r.value().frames[1].dt, 0.03f);
  expectSame(r.value().frames[0].input, busyFrame());
}

TEST_F(RecordingFile, BadFilesNameTheLine) {
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"", ":1: empty file"},
      {"{\"format\":\"something else\"}\n", ":1: not a gravewatch input recording"},
      {"{\"format\":7,\"version\":1}\n", ":1: not a gravewatch input recording"},
      {"[\"gravewatch-input\"]\n", ":1: not a gravewatch input recording"},
      {"{\"format\":\"gravewatch-input\",\"version\":9}\n", ":1: unsupported recording version"},
      {"{\"format\":\"gravewatch-input\",\"version\":\"1\"}\n", ":1: unsupported recording version"},
      {"{\"format\":\"gravewatch-input\",\"version\":1.0}\n", ":1: unsupported recording version"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"seed\":-3}\n",
       ":1: \"seed\" must be a whole number from 0 to 18446744073709551615"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"seed\":1.5}\n", ":1: \"seed\" must be a whole number"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"seed\":\"7\"}\n", ":1: \"seed\" must be a whole number"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"scene\":3}\n", ":1: \"scene\" must be a scene name"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"screen\":[0,5]}\n",
       ":1: \"screen\" must be [width, height], each from 1 to 16384"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"screen\":[4294967296,5]}\n",
       ":1: \"screen\" must be [width, height]"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"screen\":\"1280x720\"}\n",
       ":1: \"screen\" must be [width, height]"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"ads\":\"yes\"}\n", ":1: \"ads\" must be true or false"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"touchFollowsUse\":1}\n",
       ":1: \"touchFollowsUse\" must be true or false"},
      {"{\"format\":\"gravewatch-input\",\"version\":1,\"colour\":1}\n", ":1: unknown member \"colour\" in the header"},
      {"{\"format\":\"gravewatch-input\",\"version\":1}\n{\"dt\":0.01}\n{\"dt\":5}\n", ":3: \"dt\""},
  };
  for (const auto& c : cases) {
    write(c.text);
    auto r = app::readRecording(file);
    ASSERT_FALSE(r) << c.text;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the file's path.
    EXPECT_EQ(r.error().rfind(file.string() + ":", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(c.expected), std::string::npos) << r.error();
  }
}

// nextFrameTime looks at the coming frame without using it up, and poll hands out its input and
// moves on. That is why the time read before the first poll is 0.01 and after it 0.02.
TEST(Recording, ReplayPlaysFramesInOrderThenNothing) {
  engine::InputFrame fire;
  fire.device.action1.value = 1;
  app::ReplaySource replay({{0.01f, fire}, {0.02f, engine::InputFrame{}}});
  engine::InputFrame f;
  EXPECT_EQ(replay.nextFrameTime(), 0.01f);
  replay.poll(f);
  EXPECT_EQ(f.device.action1.value, 1);
  EXPECT_EQ(replay.nextFrameTime(), 0.02f);
  replay.poll(f);
  EXPECT_EQ(f.device.action1.value, 0);
  EXPECT_TRUE(replay.done());
  // Sets a button by hand so that the next poll has something to clear: past the end, poll must
  // overwrite the frame with idle input, or the last button would stay held.
  f.device.action1.value = 1;
  replay.poll(f);
  EXPECT_EQ(f.device.action1.value, 0);
}

}  // namespace
