#pragma once
// Audio clips: a length and a sample rate, and samples from a WAV file in the content folder or
// generated from a small recipe (placeholder sounds without files). Clips with neither play as
// silence. Samples are read on first use, so a run that plays no sound reads no sound file.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/reflect.h"

namespace engine {

enum class SoundKind { None, Tone, Noise, Click };

// A sine tone at `pitch` Hz, white noise, or a click (a tone that dies away quickly), over the first
// `duration` seconds of the clip (0 = all of it), then silence.
struct AudioGenerator {
  GW_REFLECT(AudioGenerator);
  SoundKind kind = SoundKind::None;
  float pitch = 440;
  float duration = 0;
  float volume = 0.5f;
};

class AudioClip : public Asset {
 public:
  GW_REFLECT(AudioClip);
  const TypeInfo* assetType() const override { return &typeInfo(); }

  // What content files may give a clip: at most a minute of samples at a studio rate (46 MB).
  static constexpr float kMaxLength = 60;
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  float length = 1;       // seconds, 0 to kMaxLength
  int frequency = 44100;  // samples per second, kMinFrequency to kMaxFrequency
  AudioGenerator generator;
  // A WAV file, relative to the content folder (inside it); its samples replace the generator's. The
  // clip's length still times the game (is-playing, time), so it should be the file's length.
  std::string file;

  void setContentFolder(const std::string& folder) override { folder_ = folder; }
  std::string fileProblem() const override;

  // Mono samples covering the clip's length, made on first use (any thread). A clip set up in code
  // with more samples than kMaxLength at kMaxFrequency holds that many.
  // A file that cannot be read is an error line and plays as silence.
  const std::vector<float>& samples() const;
  // The rate of samples(): the file's, else `frequency`. Call samples() first.
  int sampleRate() const { return rate_; }

 private:
  void generate() const;
  // The file's samples, or false with the problem in `error`.
  bool readFile(std::vector<float>& out, int& rate, std::string& error) const;

  std::string folder_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
  mutable int rate_ = 0;
};

}  // namespace engine
