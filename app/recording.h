#pragma once
// Recorded input: the device state of every frame of a run and the frame time it was played with,
// so that replaying it (same seed, same content) plays the run again exactly.
//
// The file is JSON lines. The first line describes the run:
//   {"format":"gravewatch-input","version":1,"scene":"Level1","seed":1,"screen":[1280,720],"ads":false,
//    "touchFollowsUse":false}
// then one line per frame, members at their default value left out:
//   {"dt":0.016666668,"keys":["W","Mouse0"],"mb":1,"pos":[640,360],"delta":[3,-1],"scroll":1,
//    "dev":[a1,a2,a3,a4,rightTrigger,dirX,dirY,stickX,stickY],"touch":[[id,x,y]]}
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/persist/result.h"

namespace app {

struct RecordingHeader {
  std::string scene;  // the scene the run started in (empty: the start-up scene)
  uint64_t seed = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  bool simulatedAds = false;  // full-screen ads with a countdown and a close button (a player's run)
  // The touch controls show only once the screen is touched (a player's run in the window); older
  // recordings, without the member, played with them shown.
  bool touchFollowsUse = false;
};

struct RecordedFrame {
  float dt = 0;
  engine::InputFrame input;
};

struct Recording {
  RecordingHeader header;
  std::vector<RecordedFrame> frames;
};

// One line of the file for a frame, and back; the reader accepts only what the format allows.
std::string frameToLine(const RecordedFrame& frame);
engine::Result<RecordedFrame> frameFromLine(const std::string& line);

// Reads a whole recording; errors name the file and the line.
engine::Result<Recording> readRecording(const std::filesystem::path& file);
// The same from a stream, with `name` for the file in errors.
engine::Result<Recording> readRecording(std::istream& in, const std::string& name);

// Writes a recording as the run goes, one line per frame, so that a run that ends early leaves
// the frames played so far.
class RecordingWriter {
 public:
  static engine::Result<std::unique_ptr<RecordingWriter>> create(const std::filesystem::path& file,
                                                                 const RecordingHeader& header);
  void write(const RecordedFrame& frame);
  // Flushes; false when the disk refused some of it.
  bool finish();

 private:
  std::ofstream out_;
};

// An input source that hands on another source's frames and records each with the frame time the
// runner announces before the frame.
class RecordingSource : public engine::InputSource {
 public:
  RecordingSource(std::unique_ptr<engine::InputSource> inner, RecordingWriter& writer)
      : inner_(std::move(inner)), writer_(writer) {}
  void setFrameTime(float dt) { dt_ = dt; }
  void poll(engine::InputFrame& frame) override;

 private:
  std::unique_ptr<engine::InputSource> inner_;
  RecordingWriter& writer_;
  float dt_ = 0;
};

// Plays a recording's frames back, one per poll.
class ReplaySource : public engine::InputSource {
 public:
  explicit ReplaySource(std::vector<RecordedFrame> frames) : frames_(std::move(frames)) {}
  bool done() const { return next_ >= frames_.size(); }
  // The frame time of the frame the next poll plays.
  float nextFrameTime() const { return done() ? 0 : frames_[next_].dt; }
  void poll(engine::InputFrame& frame) override;

 private:
  std::vector<RecordedFrame> frames_;
  size_t next_ = 0;
};

}  // namespace app
