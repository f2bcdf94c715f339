#pragma once
// The audio mixer: advances every playing source by the scaled frame time (in the systems phase) and
// passes voice starts, changes and stops to the sink, when one is set. Set the sink before playback
// begins: voices already playing when it is set are not replayed to it. A sink must stay alive while
// it is set (unset it before destroying it).
#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

class AudioSink;
class AudioSource;

class AudioMixer : public Service {
 public:
  explicit AudioMixer(Runtime& rt);

  void setSink(AudioSink* sink) { sink_ = sink; }
  AudioSink* sink() const { return sink_; }

 private:
  friend class AudioSource;
  uint32_t nextVoice() { return ++lastVoice_; }
  void add(AudioSource& source);
  void remove(AudioSource& source);
  void update();

  Runtime& rt_;
  AudioSink* sink_ = nullptr;
  std::vector<AudioSource*> sounding_;  // sources with a voice
  uint32_t lastVoice_ = 0;
};

}  // namespace engine
