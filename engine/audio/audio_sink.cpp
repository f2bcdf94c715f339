/*
 * Mixes the playing voices into one mono stream, resampling each clip to the rate the caller asks
 * for. Notifications add, edit and drop entries in a voice list, and mix() walks that list and
 * moves each voice's position along. One mutex guards the list and the master volume.
 */
#include "engine/audio/audio_sink.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {

void MixingSink::voiceStarted(const VoiceStart& v) {
  // samples() has to come before sampleRate(), which it sets, and before the lock, so that reading
  // a file does not hold up mix().
  const std::vector<float>& samples = v.clip->samples();  // made here, not on the audio thread
  const int frequency = std::max(1, v.clip->sampleRate());
  std::lock_guard lock(mutex_);
  voices_.push_back({v.voice, samples.data(), samples.size(), frequency, static_cast<double>(v.time) * frequency,
                     v.volume, v.pitch, v.loop});
}

void MixingSink::voiceChanged(uint32_t voice, float volume, float pitch, bool loop) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id != voice) continue;
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
  }
}

void MixingSink::voiceStopped(uint32_t voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void MixingSink::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

size_t MixingSink::voiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void MixingSink::mix(float* out, int frames, int sampleRate) {
  const auto n = static_cast<size_t>(std::max(0, frames));
  std::fill(out, out + n, 0.0f);
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    bool ended = false;
    if (v.count > 0) {
      // Clip samples to move per output sample: a 22050 Hz clip at pitch 1 into 44100 Hz output
      // moves 0.5. At pitch 0 the voice holds its place.
      const double step = std::max(0.0f, v.pitch) * v.frequency / std::max(1, sampleRate);
      const double count = static_cast<double>(v.count);
      for (size_t f = 0; f < n; ++f) {
        if (v.position >= count) {
          if (!v.loop) {
            ended = true;
            break;
          }
          // Keeps the overshoot: position 1001.5 in a clip of 1000 samples becomes 1.5.
          v.position = std::fmod(v.position, count);
        }
        const auto k = static_cast<size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(k));
        const float a = v.samples[k];
        // The last sample blends into the first when looping, else into silence.
        const float b = k + 1 < v.count ? v.samples[k + 1] : (v.loop ? v.samples[0] : 0.0f);
        out[f] += v.volume * (a + (b - a) * frac);
        v.position += step;
      }
      // Catches a voice that reached its end on the last output sample.
      ended = ended || (!v.loop && v.position >= count);
    }
    if (ended) {
      // Order does not matter to a sum, so the last voice fills the gap and i stays to visit it.
      v = voices_.back();
      voices_.pop_back();
    } else {
      ++i;
    }
  }
  for (size_t f = 0; f < n; ++f) out[f] = std::clamp(out[f] * master_, -1.0f, 1.0f);
}

}  // namespace engine
