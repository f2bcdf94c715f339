// A zombie's groans: zombies made together groan apart, and a run started afresh groans as before.
#include "game/enemies/health/zombie_voice.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "support/frame_steps.h"

namespace {

// Listens to zombies by watching the pitch of their audio sources, since each groan is expected to
// change it. Two zombies are played for two seconds and their pitch lists compared; then they are
// destroyed, the static state is reset, and a new pair must repeat the first lists exactly.
class ZombieVoiceTest : public FrameStepsTest {
 protected:
  ZombieVoice& makeZombie() {
    engine::SceneObject& zombie = engine::SceneObject::create("Zombie");
    auto& voice = zombie.addComponent<ZombieVoice>();
    voice.voice = &zombie.addComponent<engine::AudioSource>();
    voice.groans = {&groan};
    // Waits of 0.1 to 0.5 s leave room for several groans in the 40 frames of 0.05 s, hence the
    // demand for at least three.
    voice.minWait = 0.1f;
    voice.maxWait = 0.5f;
    return voice;
  }

  // The pitch of each groan the voices give over two seconds, one list per voice.
  std::vector<std::vector<float>> groanPitches(const std::vector<ZombieVoice*>& voices) {
    std::vector<std::vector<float>> pitches(voices.size());
    for (int frame = 0; frame < 40; ++frame) {
      std::vector<float> before;
      // The pitches are taken before the frame, so a change after it marks a groan. A groan that
      // happened to repeat the previous pitch would go uncounted.
      for (ZombieVoice* v : voices) before.push_back(v->voice->pitch);
      frames(1, kDt);
      for (size_t i = 0; i < voices.size(); ++i)
        if (voices[i]->voice->pitch != before[i]) pitches[i].push_back(voices[i]->voice->pitch);
    }
    return pitches;
  }

  engine::AudioClip groan;
};

TEST_F(ZombieVoiceTest, ZombiesMadeTogetherGroanApartAndAFreshRunGroansTheSame) {
  const std::vector<std::vector<float>> first = groanPitches({&makeZombie(), &makeZombie()});
  ASSERT_GE(first[0].size(), 3u);
  EXPECT_NE(first[0], first[1]);

  for (ZombieVoice* v : engine::findObjectsOfType<ZombieVoice>()) engine::destroy(v->object());
  // The frame lets the destruction finish before the reset, so the old zombies have no part in the
  // second run.
  frames(1, kDt);
  // Without this reset, static state carried over from the first pair could give the new pair a
  // different series.
  engine::statics::resetAll();
  EXPECT_EQ(groanPitches({&makeZombie(), &makeZombie()}), first);
}

}  // namespace
