#pragma once
// Named one-shot sounds for the menus and rewards ("Common Button Sound", "Weapon Button Click",
// "Show Message Box", "Gold Redeme sound", "Hamer", "GunFire", "Cinematic_whoosh_with_hit").
// The first manager created becomes the one instance and outlives scene loads; a manager created
// while one lives destroys its own object. Each sound gets its own audio source on the manager's
// object, so Play restarts just that sound.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Sound {
 public:
  GW_REFLECT(Sound);

  std::string name;
  engine::AudioClip* clip = nullptr;
  float volume = 1;
  float pitch = 1;
  engine::Ref<engine::AudioSource> source;  // made when the manager is created
};

class AudioManager : public engine::Component {
 public:
  GW_REFLECT(AudioManager);

  static inline engine::Static<engine::Ref<AudioManager>> instance{nullptr};

  std::vector<Sound> sounds;

  void created() override;
  // Restarts the first sound called `name` (exact, case-sensitive) from its beginning. A name no
  // sound carries is an error line and plays nothing.
  void Play(std::string name);
};

// Finds the scene's audio manager and plays `name` on it; without a manager nothing plays.
void playSound(std::string_view name);
