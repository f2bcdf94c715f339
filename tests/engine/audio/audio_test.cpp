// Audio sources: play, stop, pause, one-shots and play-on-start timing, as the mixer reports them to
// its sink; and the software mixing sink with generated clips.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::SceneObject;
using ::testing::ElementsAre;

// One sixty-fourth is exact in binary floating point, so repeated steps add up without rounding:
// 32 of them make exactly 0.5 s. The tests rely on this when they expect a clip to end on a
// particular frame.
constexpr float kDt = 1.0f / 64;

// Keeps every notification as text: "start <clip>@<time> v<volume> p<pitch>[ loop]", "change ...",
// "stop", with the voice's start order standing for its id.
class RecordingSink : public engine::AudioSink {
 public:
  void voiceStarted(const engine::VoiceStart& v) override {
    // The id has to be in order_ before number() looks it up, otherwise the start line would carry
    // the right number only by way of the not-found result.
    order_.push_back(v.voice);
    lines.push_back("start " + std::to_string(number(v.voice)) + " " + v.clip->assetName() + "@" + text(v.time) + " v" +
                    text(v.volume) + " p" + text(v.pitch) + (v.loop ? " loop" : ""));
    ++playing;
  }
  void voiceChanged(uint32_t voice, float volume, float pitch, bool loop) override {
    lines.push_back("change " + std::to_string(number(voice)) + " v" + text(volume) + " p" + text(pitch) +
                    (loop ? " loop" : ""));
  }
  void voiceStopped(uint32_t voice) override {
    lines.push_back("stop " + std::to_string(number(voice)));
    --playing;
  }

  std::vector<std::string> lines;
  // Starts minus stops, so it counts one-shots as well as the main clip, unlike
  // AudioSource::isPlaying().
  int playing = 0;

 private:
  // Turns a voice id into its 1-based position in start order, so expected lines don't depend on
  // the ids the mixer hands out. An id that was not started gives one more than the number of
  // starts.
  int number(uint32_t voice) const {
    return static_cast<int>(std::find(order_.begin(), order_.end(), voice) - order_.begin()) + 1;
  }
  static std::string text(float v) {
    char buf[32];
    // With %g trailing zeros are dropped, so 1.0f reads "1" and 0.375f reads "0.375" in the
    // expected lines.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
  std::vector<uint32_t> order_;
};

class AudioTest : public gwtest::EngineTest {
 protected:
  AudioTest() {
    rt.service<engine::AudioMixer>().setSink(&sink);
    shot.setAssetName("Shot");
    // 0.25 s is 16 frames of kDt.
    shot.length = 0.25f;
    music.setAssetName("Music");
    music.length = 0.5f;
  }
  // The sink is a member of this fixture and is destroyed before the base class part that provides
  // rt, so it is detached here. Otherwise the mixer would be left holding a pointer to a dead
  // sink.
  ~AudioTest() override { rt.service<engine::AudioMixer>().setSink(nullptr); }
  // Builds the source on an inactive object and activates it last, so playOnStart and clip are
  // already set when the component becomes active. Adding the component to an active object would
  // let activation happen before either is set. With active false the object is left inactive for
  // the test to switch on.
  AudioSource& source(bool playOnStart = false, AudioClip* c = nullptr, bool active = true) {
    auto& o = SceneObject::create("Speaker");
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.playOnStart = playOnStart;
    s.clip = c;
    o.setActive(active);
    return s;
  }

  RecordingSink sink;
  AudioClip shot, music;
};

struct PlayCase {
  bool loop;
  float pitch;
  int frames;
  bool playing;
  float time;
};
// GoogleTest finds this operator through the parameter's namespace and uses it to describe a
// failing case; without it the struct would be printed as raw bytes.
std::ostream& operator<<(std::ostream& o, const PlayCase& c) {
  return o << (c.loop ? "loop" : "once") << ", pitch " << c.pitch << ", " << c.frames << " frames";
}

class Playback : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

// The expected time is frames / 64 * pitch, wrapped by the clip length when looping. 40 looped
// frames give 0.625 s, which wraps to 0.125; 16 frames at pitch 2 cover the full 0.5 s, so the
// clip ends and the time returns to 0. The sink has to agree with isPlaying() in each case.
TEST_P(Playback, AdvancesByScaledTimeAndPitch) {
  const PlayCase c = GetParam();
  AudioSource& s = source(false, &music);
  s.loop = c.loop;
  s.pitch = c.pitch;
  s.play();
  frames(c.frames, kDt);
  EXPECT_EQ(s.isPlaying(), c.playing);
  EXPECT_FLOAT_EQ(s.time(), c.time);
  EXPECT_EQ(sink.playing, c.playing ? 1 : 0);
}

// The clip lasts 0.5 s = 32 frames.
INSTANTIATE_TEST_SUITE_P(Music, Playback,
                         ::testing::Values(PlayCase{false, 1, 16, true, 0.25f},
                                           PlayCase{false, 1, 31, true, 31.0f / 64},
                                           PlayCase{false, 1, 32, false, 0},  // ended, back at the start
                                           PlayCase{true, 1, 40, true, 0.125f}, PlayCase{false, 2, 16, false, 0},
                                           PlayCase{false, 0.5f, 32, true, 0.25f},
                                           PlayCase{false, -1, 32, true, 0}));  // no backwards play

// The sink has no notion of pausing: a pause reaches it as a stop, and resuming as a new voice
// that starts at the kept time. A play() during playback likewise stops the old voice before
// starting another from 0.
TEST_F(AudioTest, PlayStartsFromTheSetTimeOnceThenFromTheStart) {
  AudioSource& s = source(false, &music);
  s.setTime(0.375f);  // a reload resumed three quarters in
  EXPECT_FLOAT_EQ(s.time(), 0.375f);
  s.play();
  frames(4, kDt);
  EXPECT_FLOAT_EQ(s.time(), 0.4375f);
  s.play();  // restarts from the beginning
  EXPECT_FLOAT_EQ(s.time(), 0);
  frames(8, kDt);
  s.pause();
  frames(8, kDt);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.125f);
  s.play();  // resumes where it paused
  // 24 frames are 0.375 s, which from 0.125 reaches the clip's end at exactly 0.5, hence the final
  // "stop 3".
  frames(24, kDt);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_THAT(sink.lines, ElementsAre("start 1 Music@0.375 v1 p1", "stop 1", "start 2 Music@0 v1 p1", "stop 2",
                                      "start 3 Music@0.125 v1 p1", "stop 3"));
}

TEST_F(AudioTest, SetTimeWhilePlayingSeeks) {
  AudioSource& s = source(false, &music);
  s.setTime(9);  // clamped to the clip
  EXPECT_FLOAT_EQ(s.time(), 0.5f);
  // Playback begins at the clip's very end here. No frame runs before the seek below, so the voice
  // has not yet had the chance to end.
  s.play();
  s.setTime(0.25f);
  EXPECT_TRUE(s.isPlaying());
  // 8 frames add 0.125 s to the sought 0.25.
  frames(8, kDt);
  EXPECT_FLOAT_EQ(s.time(), 0.375f);
}

TEST_F(AudioTest, OneShotsOverlapAndDoNotCountAsPlaying) {
  AudioSource& s = source(false, &music);
  s.volume = 0.5f;
  s.playOneShot(&shot);
  frames(4, kDt);
  // The one-shot's own volume multiplies the source's: 0.5 * 0.5 gives the v0.25 in the log.
  s.playOneShot(&shot, 0.5f);
  frames(4, kDt);
  s.playOneShot(&shot);
  EXPECT_EQ(sink.playing, 3);
  EXPECT_FALSE(s.isPlaying());
  // One-shots started at frames 0, 4 and 8 and last 16 frames each, so after these 8 frames only
  // the first is over. The others end at frames 20 and 24, within the 16 frames that follow.
  frames(8, kDt);  // the first ends 0.25 s after it started
  EXPECT_EQ(sink.playing, 2);
  frames(16, kDt);
  EXPECT_EQ(sink.playing, 0);
  EXPECT_THAT(sink.lines, ElementsAre("start 1 Shot@0 v0.5 p1", "start 2 Shot@0 v0.25 p1", "start 3 Shot@0 v0.5 p1",
                                      "stop 1", "stop 2", "stop 3"));
}

TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
  AudioSource& s = source(false, &music);
  s.loop = true;
  s.play();
  s.playOneShot(&shot);
  s.playOneShot(&shot);
  // Only 4 of the one-shots' 16 frames pass, so they are still sounding and their stops must come
  // from stop() and not from running out.
  frames(4, kDt);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0);
  EXPECT_EQ(sink.playing, 0);
  frames(4, kDt);
  EXPECT_EQ(sink.lines.size(), 6u);  // three starts, three stops, nothing after
}

struct StartCase {
  // Selects the step that is held back: "object" activates the object late, "component" disables
  // the component and enables it again, and "assigned" sets the clip on a source that is already
  // active.
  const char* how;
  bool playOnStart;
  bool withClip;
  bool playing;
};
std::ostream& operator<<(std::ostream& o, const StartCase& c) {
  return o << c.how << (c.playOnStart ? ", play on start" : "") << (c.withClip ? ", clip" : "");
}

class PlayOnStart : public AudioTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PlayOnStart, StartsWhenTheSourceBecomesActive) {
  const StartCase c = GetParam();
  const std::string how = c.how;
  AudioSource& s = source(c.playOnStart, c.withClip && how != "assigned" ? &music : nullptr, how != "object");
  // With playOnStart and a clip, the source has already started by the time source() returns.
  // Disabling it stops that first run, so the check before the late step holds for this case too.
  if (how == "component") s.setEnabled(false);
  if (how == "assigned") s.clip = &music;
  frames(8, kDt);
  EXPECT_FALSE(s.isPlaying());
  if (how == "object") s.object().setActive(true);
  if (how == "component") s.setEnabled(true);
  // Checked before another frame runs: becoming active starts playback at once, not on the next
  // update.
  EXPECT_EQ(s.isPlaying(), c.playing);
  frames(8, kDt);
  EXPECT_EQ(s.isPlaying(), c.playing);
  // 8 frames after activation are 0.125 s. The 8 frames spent inactive must not count, and a
  // component that is enabled again must start over from 0.
  EXPECT_FLOAT_EQ(s.time(), c.playing ? 0.125f : 0);
}

INSTANTIATE_TEST_SUITE_P(Gate, PlayOnStart,
                         ::testing::Values(StartCase{"object", true, true, true},
                                           StartCase{"component", true, true, true},
                                           StartCase{"component", false, true, false},
                                           StartCase{"object", true, false, false},
                                           StartCase{"assigned", true, true, false}));  // clip set once active

TEST_F(AudioTest, DisablingStopsAndReEnablingRestartsFromTheStart) {
  AudioSource& s = source(true, &music);
  EXPECT_TRUE(s.isPlaying());
  frames(8, kDt);
  s.setEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  // The log below has just two starts, which shows that this call neither reaches the sink nor is
  // kept for later.
  s.play();  // a disabled source does not play
  EXPECT_FALSE(s.isPlaying());
  s.setEnabled(true);
  EXPECT_FLOAT_EQ(s.time(), 0);
  s.object().setActive(false);
  EXPECT_THAT(sink.lines, ElementsAre("start 1 Music@0 v1 p1", "stop 1", "start 2 Music@0 v1 p1", "stop 2"));
}

// Field changes are gathered per frame and compared with what the sink was last told. Mute and
// pitch set together give one line, and the second frame of each pair adds none. Mute is reported
// as volume 0, while the source keeps its own 0.25.
TEST_F(AudioTest, ChangesReachTheSinkOncePerChange) {
  AudioSource& s = source(false, &music);
  s.loop = true;
  s.play();
  s.volume = 0.25f;  // a fade step
  frames(2, kDt);
  s.mute = true;
  s.pitch = 2;
  frames(2, kDt);
  s.loop = false;
  frames(1, kDt);
  EXPECT_THAT(sink.lines, ElementsAre("start 1 Music@0 v1 p1 loop", "change 1 v0.25 p1 loop", "change 1 v0 p2 loop",
                                      "change 1 v0 p2"));
}

TEST_F(AudioTest, TimeScaleZeroFreezesPlayback) {
  AudioSource& s = source(false, &music);
  s.play();
  frames(8, kDt);
  engine::setTimeScale(0);
  // 64 frames would be a full second, twice the clip's length, so any advance would end the clip
  // or move the time off 0.125.
  frames(64, kDt);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.125f);
}

TEST_F(AudioTest, ChangingTheClipStopsIt) {
  AudioSource& s = source(false, &music);
  s.play();
  // Assigning the field does nothing by itself; the following frame notices that the clip differs
  // and stops the voice. The next play() then starts the new clip from 0.
  s.clip = &shot;
  frames(1, kDt);
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_THAT(sink.lines, ElementsAre("start 1 Music@0 v1 p1", "stop 1", "start 2 Shot@0 v1 p1"));
}

TEST_F(AudioTest, DestroyedSourceStopsItsVoices) {
  AudioSource& s = source(false, &music);
  s.play();
  s.playOneShot(&shot);
  engine::destroy(s.object());
  // Lets a frame pass before checking, so the test does not require the voices to stop inside
  // destroy() itself.
  frames(1, kDt);
  EXPECT_EQ(sink.playing, 0);
}

TEST_F(AudioTest, TypesAreKnownByName) {
  engine::registerAudioTypes();
  const engine::TypeInfo* type = engine::types::find("AudioSource");
  ASSERT_NE(type, nullptr);
  // These names are looked up as strings, so renaming a field breaks the lookup without a compile
  // error.
  for (const char* f : {"clip", "volume", "pitch", "loop", "playOnStart", "mute"})
    EXPECT_NE(type->field(f), nullptr) << f;
  EXPECT_NE(type->method("play"), nullptr);
  ASSERT_NE(engine::types::find("AudioClip"), nullptr);
  EXPECT_NE(engine::types::find("AudioClip")->field("generator"), nullptr);
}

// ---- generated clips and the software mixer -------------------------------------------------------

float peak(const std::vector<float>& v, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

struct GeneratorCase {
  engine::SoundKind kind;
  float duration;
  bool sounds;
};
std::ostream& operator<<(std::ostream& o, const GeneratorCase& c) { return o << "kind " << static_cast<int>(c.kind); }

class Generator : public ::testing::TestWithParam<GeneratorCase> {};

// 0.5 s at 8000 Hz is 4000 samples, of which the 0.1 s sound takes the first 800. Silence is
// asserted from sample 1000, leaving a margin after the nominal end.
TEST_P(Generator, FillsItsDurationThenSilence) {
  AudioClip c;
  c.length = 0.5f;
  c.frequency = 8000;
  c.generator.kind = GetParam().kind;
  c.generator.pitch = 440;
  c.generator.duration = GetParam().duration;
  const auto& s = c.samples();
  ASSERT_EQ(s.size(), 4000u);
  EXPECT_EQ(peak(s, 0, 800) > 0.1f, GetParam().sounds);
  EXPECT_LE(peak(s, 0, 4000), c.generator.volume);
  EXPECT_EQ(peak(s, 1000, 4000), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Generator,
                         ::testing::Values(GeneratorCase{engine::SoundKind::Tone, 0.1f, true},
                                           GeneratorCase{engine::SoundKind::Noise, 0.1f, true},
                                           GeneratorCase{engine::SoundKind::Click, 0.1f, true},
                                           GeneratorCase{engine::SoundKind::None, 0.1f, false}));

// Files may not give a clip more than a minute at a studio rate; a clip set up in code beyond that
// holds at most as many samples, never an overflowing count.
TEST(AudioClipLimits, FilesAreHeldToThemAndCodeCannotOverflowThem) {
  const engine::FieldInfo* length = AudioClip::typeInfo().field("length");
  const engine::FieldInfo* frequency = AudioClip::typeInfo().field("frequency");
  // Stops the test here if a field or its range is absent, since the lines below dereference them.
  ASSERT_TRUE(length && length->range && frequency && frequency->range);
  EXPECT_EQ(length->range->min, 0);
  EXPECT_EQ(length->range->max, AudioClip::kMaxLength);
  EXPECT_EQ(frequency->range->min, AudioClip::kMinFrequency);
  EXPECT_EQ(frequency->range->max, AudioClip::kMaxFrequency);

  // The length is converted to size_t first, so the product is computed in that type and not in
  // int or float.
  constexpr size_t kMost = static_cast<size_t>(AudioClip::kMaxLength) * AudioClip::kMaxFrequency;
  const struct {
    float length;
    int frequency;
    size_t samples;
  } cases[] = {
      {1, 2147483647, kMost},    {1e5f, 44100, kMost}, {1e30f, 44100, kMost},
      {std::nanf(""), 44100, 0}, {-1, 44100, 0},       {0.5f, 8000, 4000},
  };
  for (const auto& c : cases) {
    AudioClip clip;
    clip.length = c.length;
    clip.frequency = c.frequency;
    clip.generator.kind = engine::SoundKind::Tone;
    clip.generator.duration = 0.01f;
    EXPECT_EQ(clip.samples().size(), c.samples) << c.length << " s at " << c.frequency;
  }
}

TEST(MixingSink, MixesVoicesUntilTheyEndOrStop) {
  AudioClip tone;
  // 0.1 s at 8000 Hz is 800 samples. Mixing at the same rate uses one clip sample per output
  // sample at pitch 1, so each 400-sample block covers half the clip.
  tone.length = 0.1f;
  tone.frequency = 8000;
  tone.generator.kind = engine::SoundKind::Tone;
  tone.generator.volume = 0.4f;
  engine::MixingSink mixer;
  std::vector<float> out(400);

  mixer.voiceStarted({1, &tone, 0, 1, 1, false});
  mixer.voiceStarted({2, &tone, 0, 0.5f, 2, false});  // an octave up: over in half the time
  mixer.mix(out.data(), 400, 8000);
  // Neither voice can pass 0.4 alone, as the second peaks at 0.4 * 0.5 = 0.2. Together they are
  // bounded by 0.6, with a little room for rounding.
  EXPECT_GT(peak(out, 0, 400), 0.4f);  // both sound together
  EXPECT_LE(peak(out, 0, 400), 0.6f + 1e-4f);
  EXPECT_EQ(mixer.voiceCount(), 1u);  // the octave voice has ended
  mixer.mix(out.data(), 400, 8000);
  EXPECT_GT(peak(out, 0, 390), 0.3f);
  EXPECT_EQ(mixer.voiceCount(), 0u);  // 800 samples = the clip's 0.1 s

  mixer.voiceStarted({3, &tone, 0, 1, 1, true});
  mixer.mix(out.data(), 400, 8000);
  // These two blocks use up the 800 samples, so the voice is still there afterwards only because
  // it loops.
  mixer.mix(out.data(), 400, 8000);
  mixer.voiceChanged(3, 0, 1, true);  // muted
  mixer.mix(out.data(), 400, 8000);
  EXPECT_EQ(mixer.voiceCount(), 1u);  // a looping voice stays
  // The buffer still held the previous block, so exact zeros also show that mix() overwrites its
  // output instead of adding to it.
  EXPECT_EQ(peak(out, 0, 400), 0.0f);
  mixer.voiceStopped(3);
  mixer.voiceStopped(99);  // unknown voices are ignored
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
