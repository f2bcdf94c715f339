/*
 * Gives an audio clip its samples, read from a WAV file when one is named and otherwise
 * synthesised from the generator's settings. samples() does this once, on first use, and keeps the
 * result with its rate; a file that cannot be read is logged and replaced by the generated sound.
 * fileProblem() reads the file separately through the same readFile() and returns any trouble as
 * text, leaving the kept samples alone.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "engine/audio/wav_file.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/math/text.h"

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
  t.field("file", &AudioClip::file);
}

namespace {

constexpr double kMaxSamples = double{AudioClip::kMaxLength} * AudioClip::kMaxFrequency;

// A content file's path may not leave the content folder: no root, no "..".
bool staysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.has_root_path()) return false;
  // Compares whole path components: "a..b.wav" passes, while "a/../b.wav" is refused even though
  // it would resolve inside.
  return std::none_of(relative.begin(), relative.end(), [](const std::filesystem::path& p) { return p == ".."; });
}

}  // namespace

bool AudioClip::readFile(std::vector<float>& out, int& rate, std::string& error) const {
  const std::filesystem::path relative(file);
  if (!staysInside(relative)) {
    error = "must be a path inside the content folder";
    return false;
  }
  WavSound sound;
  if (!readWav(std::filesystem::path(folder_) / relative, sound, error)) return false;
  if (static_cast<double>(sound.samples.size()) > kMaxSamples) sound.samples.resize(static_cast<size_t>(kMaxSamples));
  // The outputs are written only on success, so after a failure the caller still has its own rate
  // and samples.
  out = std::move(sound.samples);
  rate = sound.frequency;
  return true;
}

std::string AudioClip::fileProblem() const {
  if (file.empty()) return {};
  std::vector<float> samples;
  int rate = 0;
  std::string error;
  const std::string where = "AudioClip.file \"" + file + "\": ";
  if (!readFile(samples, rate, error)) return where + error;
  const double seconds = static_cast<double>(samples.size()) / rate;
  // The game times the clip by its length; a file that plays much longer or shorter is out of date.
  if (std::abs(seconds - double{length}) > 0.02)
    return where + "plays " + text::fixed2(static_cast<float>(seconds)) + " s, but the clip's length is " +
           text::fixed2(length) + " s";
  return {};
}

const std::vector<float>& AudioClip::samples() const {
  std::call_once(made_, [this] {
    // Must come before the read: generate() takes its rate from here when there is no usable file,
    // and the lower bound of 1 keeps its division by the rate valid.
    rate_ = std::max(1, frequency);
    if (!file.empty()) {
      std::string error;
      if (readFile(samples_, rate_, error)) return;
      log::error("sound " + assetName() + ": " + "\"" + file + "\"" + ": " + error);
    }
    generate();
  });
  return samples_;
}

void AudioClip::generate() const {
  {
    const int rate = rate_;
    // A NaN or negative length makes no samples, and no clip more than the longest a file may ask for
    // (the float-to-size conversion of a larger count would overflow).
    const double wanted = length > 0 ? double{length * static_cast<float>(rate)} : 0.0;
    samples_.assign(static_cast<size_t>(std::min(wanted, kMaxSamples)), 0.0f);
    const AudioGenerator& g = generator;
    if (g.kind == SoundKind::None) return;
    // The buffer covers the full length and starts silent, so a shorter duration leaves silence
    // behind it: length 2 and duration 0.5 at rate 1000 give 2000 samples, the first 500 sounding.
    const float seconds = g.duration > 0 ? std::min(g.duration, length) : length;
    const double sounding = seconds > 0 ? double{seconds * static_cast<float>(rate)} : 0.0;
    const size_t n = static_cast<size_t>(std::min(static_cast<double>(samples_.size()), sounding));
    // Capped at half the sound so that the two ramps never overlap.
    const size_t fade = std::min(n / 2, static_cast<size_t>(rate / 200));  // 5 ms edges, no pops
    // The fixed seed makes a noise clip come out the same each time it is generated.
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
          // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2,
          // shifted to the range from -1 to just under 1.
          v = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
          break;
        case SoundKind::Click:
          // The decay leaves about 5% of the tone after 50 ms.
          v = tone * std::exp(-t * 60.0f);
          break;
      }
      float edge = 1;
      if (fade > 0)
        edge = std::min({1.0f, static_cast<float>(i) / static_cast<float>(fade),
                         static_cast<float>(n - 1 - i) / static_cast<float>(fade)});
      samples_[i] = g.volume * v * edge;
    }
  }
}

}  // namespace engine
