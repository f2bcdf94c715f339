/*
 * Builds one audio source per configured sound when the manager is created, then plays sounds by
 * name through those sources. Callers elsewhere use the free function at the end, which looks the
 * manager up for them.
 */
#include "game/economy/audio_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"

GW_DEFINE_TYPE(Sound) {
  t.field("name", &Sound::name);
  t.field("clip", &Sound::clip);
  t.field("volume", &Sound::volume);
  t.field("pitch", &Sound::pitch);
}

GW_DEFINE_TYPE(AudioManager) {
  t.field("sounds", &AudioManager::sounds);
  t.method("Play", &AudioManager::Play);
}

void AudioManager::created() {
  AudioManager* live = instance.get().get();
  if (live && live != this) {
    // The duplicate leaves before it takes the instance slot or adds any source.
    engine::destroy(object());
    return;
  }
  instance = engine::Ref<AudioManager>(this);
  object().keepAcrossScenes();
  // Iterates by reference because the new source is stored back into the list entry, where Play
  // looks for it.
  for (Sound& s : sounds) {
    auto& source = object().addComponent<engine::AudioSource>();
    source.playOnStart = false;
    source.clip = s.clip;
    source.volume = s.volume;
    source.pitch = s.pitch;
    s.source = &source;
  }
}

void AudioManager::Play(std::string name) {
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    if (s.source) s.source->play();  // from the start, also while it plays
    return;
  }
  engine::log::error("AudioManager: no sound named \"" + name + "\"");
}

void playSound(std::string_view name) {
  if (AudioManager* manager = engine::findObjectOfType<AudioManager>()) manager->Play(std::string(name));
}
