#pragma once
// Audio clips: a length and a sample rate, and optionally samples generated from a small recipe, so
// that placeholder sounds exist without sound files. Clips without a generator play as silence.
#include <mutex>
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

  // Mono samples covering the clip's length, made on first use (any thread). A clip set up in code
  // with more samples than kMaxLength at kMaxFrequency holds that many.
  const std::vector<float>& samples() const;

 private:
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

}  // namespace engine
