#pragma once
// A zombie's groans: while it lives, one of its groans every few seconds, at a slightly different
// pitch each time. The waits come from a generator of its own, so groaning never shifts the game's
// seeded random sequence (headless runs replay the same).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"
#include "engine/math/random.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class EnemyHealth;

class ZombieVoice : public engine::Component {
 public:
  GW_REFLECT(ZombieVoice);

  std::vector<engine::AudioClip*> groans;
  // The source the groans play on (its own, so the hit sound is not cut off).
  engine::Ref<engine::AudioSource> voice;
  float minWait = 3;  // seconds between groans
  float maxWait = 8;

  void created() override;
  void activated() override;
  void frame() override;

 private:
  engine::Ref<EnemyHealth> health_;
  float wait_ = 0;
  engine::random::Stream random_{1};  // the voice's own generator
  static inline engine::Static<uint32_t> voicesMade_{0};
};
