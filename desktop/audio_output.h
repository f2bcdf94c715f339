#pragma once
// Sound output: an SDL audio device whose callback pulls mono samples from the engine's mixing sink.
// The engine's audio mixer sends voice starts and stops to the sink on the main thread; the device
// thread mixes them.
#include <memory>
#include <string>

namespace engine {
class MixingSink;
}

namespace desktop {

class AudioOutput {
 public:
  // Opens the default output device; null (with `error`) when there is none, in which case the game
  // runs silent.
  static std::unique_ptr<AudioOutput> open(engine::MixingSink& sink, std::string& error);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Stops and resumes the device (the game pauses while the window is in the background).
  void setPaused(bool paused);
  int sampleRate() const { return sampleRate_; }

 private:
  AudioOutput() = default;
  static void callback(void* self, unsigned char* stream, int bytes);

  engine::MixingSink* sink_ = nullptr;
  unsigned device_ = 0;
  int sampleRate_ = 0;
};

}  // namespace desktop
