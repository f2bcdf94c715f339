#pragma once
// Audio sources: play a clip (from the start, or from a time set before), pause, stop, loop, and fire
// overlapping one-shots. A source with playOnStart starts its clip whenever it becomes active (object
// activated, component enabled); deactivating or disabling it stops everything it plays.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioClip;
class AudioMixer;

class AudioSource : public Component {
 public:
  GW_REFLECT(AudioSource);
  AudioSource();
  ~AudioSource() override;

  AudioClip* clip = nullptr;  // changing it stops the clip that plays
  float volume = 1;
  float pitch = 1;  // playback rate; below 0 counts as 0
  bool loop = false;
  bool playOnStart = true;
  bool mute = false;

  // Plays the clip from the time set (setTime or pause) since it last started, else from the start.
  // Does nothing without a clip or while the source is inactive or disabled.
  void play();
  void pause();
  // Stops the clip and every one-shot; the time goes back to 0.
  void stop();
  // Plays `oneShot` once at volume × volumeScale, over whatever else plays.
  void playOneShot(AudioClip* oneShot, float volumeScale = 1);

  // Whether the clip plays (one-shots do not count).
  bool isPlaying() const { return playing_; }
  float time() const;
  void setTime(float seconds);

  void activated() override;
  void deactivated() override;

 private:
  friend class AudioMixer;
  struct Voice {
    uint32_t id = 0;
    const AudioClip* clip = nullptr;
    double time = 0;
    float scale = 1;
    float sentVolume = 0;
    float sentPitch = 0;
    bool sentLoop = false;
  };

  bool advance(float dt);  // false once nothing sounds any more
  void start(Voice& v, const AudioClip& c, double at, float scale, bool loops);
  void silence(Voice& v);
  void report(Voice& v, bool loops);
  float effectiveVolume(const Voice& v) const { return mute ? 0.0f : volume * v.scale; }
  float effectivePitch() const { return pitch > 0 ? pitch : 0.0f; }
  void settle();  // leaves the mixer when nothing sounds

  Voice main_;
  bool playing_ = false;
  double startAt_ = 0;
  std::vector<Voice> oneShots_;
  AudioMixer* mixer_ = nullptr;
  int mixerIndex_ = -1;
};

}  // namespace engine
