#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/builder.h"

GW_ENUM_NAMES(engine::SoundKind, {{"none", 0}, {"tone", 1}, {"noise", 2}, {"click", 3}});

namespace engine {

GW_DEFINE_TYPE(AudioGenerator) {
  t.field("kind", &AudioGenerator::kind);
  t.field("pitch", &AudioGenerator::pitch);
  t.field("duration", &AudioGenerator::duration);
  t.field("volume", &AudioGenerator::volume);
}

GW_DEFINE_TYPE(AudioClip) {
  t.field("length", &AudioClip::length, {0, AudioClip::kMaxLength});
  t.field("frequency", &AudioClip::frequency, {AudioClip::kMinFrequency, AudioClip::kMaxFrequency});
  t.field("generator", &AudioClip::generator);
}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    const int rate = std::max(1, frequency);
    // A NaN or negative length makes no samples, and no clip more than the longest a file may ask for
    // (the float-to-size conversion of a larger count would overflow).
    constexpr double kMaxSamples = double{kMaxLength} * kMaxFrequency;
    const double wanted = length > 0 ? double{length * static_cast<float>(rate)} : 0.0;
    samples_.assign(static_cast<size_t>(std::min(wanted, kMaxSamples)), 0.0f);
    const AudioGenerator& g = generator;
    if (g.kind == SoundKind::None) return;
    const float seconds = g.duration > 0 ? std::min(g.duration, length) : length;
    const double sounding = seconds > 0 ? double{seconds * static_cast<float>(rate)} : 0.0;
    const size_t n = static_cast<size_t>(std::min(static_cast<double>(samples_.size()), sounding));
    const size_t fade = std::min(n / 2, static_cast<size_t>(rate / 200));  // 5 ms edges, no pops
    uint32_t noise = 0x2545f491u;
    for (size_t i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(rate);
      const float tone = std::sin(2 * std::numbers::pi_v<float> * g.pitch * t);
      float v = 0;
      switch (g.kind) {
        case SoundKind::None:
          break;
        case SoundKind::Tone:
          v = tone;
          break;
        case SoundKind::Noise:
          noise = noise * 1664525u + 1013904223u;
          v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
          break;
        case SoundKind::Click:
          v = tone * std::exp(-t * 60.0f);
          break;
      }
      float edge = 1;
      if (fade > 0)
        edge = std::min({1.0f, static_cast<float>(i) / static_cast<float>(fade),
                         static_cast<float>(n - 1 - i) / static_cast<float>(fade)});
      samples_[i] = g.volume * v * edge;
    }
  });
  return samples_;
}

}  // namespace engine
