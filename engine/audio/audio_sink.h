#pragma once
// Where sound goes. The audio mixer tells its sink when a voice (one clip played by a source) starts,
// changes and stops; the game's timing (is-playing, time) stays with the sources. The desktop build
// sets a MixingSink and feeds its audio device from mix(); tests may record the notifications.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceStart {
  uint32_t voice;  // unique per start, never 0
  const AudioClip* clip;
  float time;    // seconds into the clip
  float volume;  // 0 when muted
  float pitch;
  bool loop;
};

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void voiceStarted(const VoiceStart& v) = 0;
  virtual void voiceChanged(uint32_t voice, float volume, float pitch, bool loop) = 0;
  // Also sent for a voice that has already come to its end here.
  virtual void voiceStopped(uint32_t voice) = 0;
};

// A sink that mixes its voices in software: notifications come from the main thread, mix() from the
// audio device's thread. Voices read their clip's samples; clips outlive the sink (assets live for
// the whole run).
class MixingSink : public AudioSink {
 public:
  void voiceStarted(const VoiceStart& v) override;
  void voiceChanged(uint32_t voice, float volume, float pitch, bool loop) override;
  void voiceStopped(uint32_t voice) override;

  // Writes `frames` mono samples in -1..1 at `sampleRate`, advancing every voice; a voice that does
  // not loop leaves at the end of its clip.
  void mix(float* out, int frames, int sampleRate);
  size_t voiceCount() const;
  // Every voice times `volume` (0 to 1; the player's master volume).
  void setMasterVolume(float volume);

 private:
  struct Voice {
    uint32_t id;
    const float* samples;
    size_t count;
    int frequency;
    double position;  // in the clip's samples
    float volume;
    float pitch;
    bool loop;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  float master_ = 1;
};

}  // namespace engine
