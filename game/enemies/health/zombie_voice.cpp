#include "game/enemies/health/zombie_voice.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "game/enemies/health/enemy_health.h"

GW_DEFINE_TYPE(ZombieVoice) {
  t.field("groans", &ZombieVoice::groans);
  t.field("voice", &ZombieVoice::voice);
  t.field("minWait", &ZombieVoice::minWait);
  t.field("maxWait", &ZombieVoice::maxWait);
}

void ZombieVoice::created() {
  health_ = getComponent<EnemyHealth>();
  // Zombies made together still groan apart, and a run started afresh gives every voice the seed it
  // had before: each voice is numbered in the order the run makes them.
  random_ = engine::random::Stream(++voicesMade_.get() * 0x9E3779B9u);
}

void ZombieVoice::activated() { wait_ = minWait * random_.value01(); }

void ZombieVoice::frame() {
  if (!voice || groans.empty() || (health_ && health_->Health() <= 0)) return;
  wait_ -= engine::deltaTime();
  if (wait_ > 0) return;
  const float low = std::max(0.0f, minWait);
  wait_ = low + (std::max(low, maxWait) - low) * random_.value01();
  engine::AudioClip* groan =
      groans[std::min(groans.size() - 1, static_cast<size_t>(random_.value01() * groans.size()))];
  voice->pitch = 0.85f + 0.3f * random_.value01();
  if (groan) voice->playOneShot(groan);
}
