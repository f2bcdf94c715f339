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

  float length = 1;       // seconds
  int frequency = 44100;  // samples per second
  AudioGenerator generator;

  // Mono samples covering the clip's length, made on first use (any thread).
  const std::vector<float>& samples() const;

 private:
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

}  // namespace engine
