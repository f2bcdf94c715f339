/*
 * Times clips in game seconds and tells the sink what should sound. A source enters the mixer's
 * list with its first voice, and update() advances it by the frame time until neither its clip nor
 * a one-shot plays. Timing does not depend on the sink, so playback ends on schedule even when
 * none is set. Voices are known to the sink by id alone, and a restart or a jump in time takes a
 * new id.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_sink.h"
#include "engine/core/builder.h"

namespace engine {

GW_DEFINE_TYPE(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnStart", &AudioSource::playOnStart);
  t.field("mute", &AudioSource::mute);
  t.method("play", &AudioSource::play);
  t.method("pause", &AudioSource::pause);
  t.method("stop", &AudioSource::stop);
}

AudioMixer::AudioMixer(Runtime& rt) : rt_(rt) {
  rt.addPhaseCallback(Phase::Systems, [this] { update(); });
}

void AudioMixer::add(AudioSource& source) {
  source.mixerIndex_ = static_cast<int>(sounding_.size());
  sounding_.push_back(&source);
}

void AudioMixer::remove(AudioSource& source) {
  const auto i = static_cast<size_t>(source.mixerIndex_);
  sounding_[i] = sounding_.back();
  // The moved source gets its new slot before the removed one gets -1. When both are the same
  // source, the -1 has to be written last.
  sounding_[i]->mixerIndex_ = static_cast<int>(i);
  sounding_.pop_back();
  source.mixerIndex_ = -1;
}

void AudioMixer::update() {
  const float dt = rt_.clock().deltaTime;
  for (size_t i = 0; i < sounding_.size();) {
    AudioSource& s = *sounding_[i];
    if (s.advance(dt)) {
      ++i;
    } else {
      remove(s);  // the last one moves into slot i
    }
  }
}

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  // An index of -1 means no voice sounds, and mixer_ may still be null if the source was never
  // activated.
  if (mixerIndex_ < 0) return;
  silence(main_);
  for (Voice& v : oneShots_) silence(v);
  mixer_->remove(*this);
}

void AudioSource::activated() {
  mixer_ = &Runtime::current().service<AudioMixer>();
  if (playOnStart) play();
}

void AudioSource::deactivated() { stop(); }

void AudioSource::start(Voice& v, const AudioClip& c, double at, float scale, bool loops) {
  v.id = mixer_->nextVoice();
  v.clip = &c;
  v.time = at;
  v.scale = scale;
  // The sent values are kept so that report() can tell later whether anything changed.
  v.sentVolume = effectiveVolume(v);
  v.sentPitch = effectivePitch();
  v.sentLoop = loops;
  if (AudioSink* sink = mixer_->sink())
    sink->voiceStarted({v.id, &c, static_cast<float>(at), v.sentVolume, v.sentPitch, loops});
  if (mixerIndex_ < 0) mixer_->add(*this);
}

void AudioSource::silence(Voice& v) {
  // Id 0 marks a voice that is already silent, so a second call sends nothing.
  if (v.id == 0) return;
  if (AudioSink* sink = mixer_->sink()) sink->voiceStopped(v.id);
  v.id = 0;
}

void AudioSource::report(Voice& v, bool loops) {
  const float vol = effectiveVolume(v);
  const float p = effectivePitch();
  if (vol == v.sentVolume && p == v.sentPitch && loops == v.sentLoop) return;
  v.sentVolume = vol;
  v.sentPitch = p;
  v.sentLoop = loops;
  if (AudioSink* sink = mixer_->sink()) sink->voiceChanged(v.id, vol, p, loops);
}

void AudioSource::settle() {
  // For pause() and stop(). advance() must not call this: update() is walking the list and removes
  // the source itself when advance() returns false.
  if (mixerIndex_ >= 0 && !playing_ && oneShots_.empty()) mixer_->remove(*this);
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  silence(main_);
  // Resumes at the time left by pause() or setTime(). A start at 2.5 s in a clip of 2 s is cut to
  // 2.
  const double at = std::clamp(startAt_, 0.0, static_cast<double>(std::max(0.0f, clip->length)));
  startAt_ = 0;
  playing_ = true;
  start(main_, *clip, at, 1, loop);
}

void AudioSource::pause() {
  if (!playing_) return;
  startAt_ = main_.time;
  playing_ = false;
  silence(main_);
  settle();
}

void AudioSource::stop() {
  startAt_ = 0;
  // Without a mixer the source was never activated, so nothing can be sounding.
  if (!mixer_) return;
  playing_ = false;
  silence(main_);
  for (Voice& v : oneShots_) silence(v);
  oneShots_.clear();
  settle();
}

void AudioSource::playOneShot(AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  // The vector may move its voices as it grows. The mixer points at the source and not at its
  // voices, so that does no harm.
  oneShots_.emplace_back();
  start(oneShots_.back(), *oneShot, 0, volumeScale, false);
}

float AudioSource::time() const { return static_cast<float>(playing_ ? main_.time : startAt_); }

void AudioSource::setTime(float seconds) {
  const float length = clip ? std::max(0.0f, clip->length) : 0.0f;
  // Without a clip there is no upper limit yet; play() applies one when it starts.
  startAt_ = std::clamp(seconds, 0.0f, clip ? length : std::max(0.0f, seconds));
  if (!playing_) return;
  // The sink has no call to move a voice, so the old one stops and a new one starts at the new
  // time.
  silence(main_);
  start(main_, *main_.clip, startAt_, 1, loop);
}

bool AudioSource::advance(float dt) {
  const double step = static_cast<double>(dt) * effectivePitch();
  if (playing_) {
    const double length = std::max(0.0f, main_.clip->length);
    main_.time += step;
    // A clip swapped during play is noticed here, on the next update, and ends the playback
    // instead of switching over.
    if (main_.clip != clip) {
      playing_ = false;
      startAt_ = 0;
      silence(main_);
    } else if (main_.time >= length) {
      if (loop && length > 0) {
        // Keeps the overshoot: 2.1 s into a clip of 2 s becomes 0.1 s. The sink is not told, as it
        // wraps looping voices itself. A clip of length 0 ends even when looping, since there is
        // nothing to divide by.
        main_.time = std::fmod(main_.time, length);
      } else {
        playing_ = false;
        startAt_ = 0;
        silence(main_);
      }
    }
    // Volume, pitch, mute and loop are plain fields, so changes to them reach the sink here, at
    // most once per update.
    if (playing_) report(main_, loop);
  }
  for (size_t i = 0; i < oneShots_.size();) {
    Voice& v = oneShots_[i];
    v.time += step;
    if (v.time >= v.clip->length) {
      silence(v);
      // The last one-shot takes this slot, and i stays so that it is advanced in this pass too.
      v = oneShots_.back();
      oneShots_.pop_back();
    } else {
      report(v, false);
      ++i;
    }
  }
  return playing_ || !oneShots_.empty();
}

}  // namespace engine
