/*
 * Plays a mixing sink through the default SDL audio device. Once opened, the device pulls sound by
 * calling back into the sink, which is held by pointer and so must outlive the output.
 */
#include "desktop/audio_output.h"

#include <SDL.h>

#include "engine/audio/audio_sink.h"

namespace desktop {

std::unique_ptr<AudioOutput> AudioOutput::open(engine::MixingSink& sink, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput);
  out->sink_ = &sink;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &AudioOutput::callback;
  want.userdata = out.get();
  SDL_AudioSpec have{};
  // With no allowed changes, SDL converts to the requested format itself, so the callback can rely
  // on mono floats.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (out->device_ == 0) {
    error = std::string("no sound: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->sampleRate_ = have.freq;
  // Devices open paused; starting only now means the callback finds the sink and sample rate set.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void AudioOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  // SDL counts bytes and the sink counts floats: 4096 bytes are 1024 mono samples.
  out->sink_->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), out->sampleRate_);
}

}  // namespace desktop
