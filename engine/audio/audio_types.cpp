/*
 * Registers the audio module's reflected types; run it before loading scenes that name them.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"

namespace engine {

void registerAudioTypes() {
  registerType<AudioGenerator>();
  registerType<AudioClip>();
  registerType<AudioSource>();
}

}  // namespace engine
