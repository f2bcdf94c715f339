// Sound files: the sample formats a WAV file may hold, read as mono, and the damaged files that are
// refused with a reason instead of being read past their end.
#include "engine/audio/wav_file.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_sink.h"
#include "engine/core/log.h"
#include "support/engine_test.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Appends the low `bytes` bytes of v, lowest first, the byte order of RIFF numbers: put(b, 22050,
// 2) splits 0x5622 and adds 0x22, then 0x56.
void put(Bytes& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void tag(Bytes& b, const char* four) { b.insert(b.end(), four, four + 4); }

// A RIFF/WAVE file with a format chunk and a data chunk holding `data`; `dataLength` overrides the
// length the data chunk claims.
Bytes wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data,
          int64_t dataLength = -1) {
  Bytes b;
  tag(b, "RIFF");
  put(b, static_cast<uint32_t>(36 + data.size()), 4);
  tag(b, "WAVE");
  tag(b, "LIST");  // a chunk the reader skips
  // The odd length 3 still takes 4 bytes in the file, so a reader that moves on by only 3 lands on
  // the pad byte and misses the "fmt " tag.
  put(b, 3, 4);
  b.insert(b.end(), {'a', 'b', 'c', 0});  // padded to an even size
  tag(b, "fmt ");
  put(b, 16, 4);
  put(b, format, 2);
  put(b, channels, 2);
  put(b, rate, 4);
  put(b, rate * channels * bits / 8, 4);
  put(b, channels * bits / 8, 2);
  put(b, bits, 2);
  tag(b, "data");
  // The 64-bit parameter leaves room for -1 beside any 32-bit length: 0xffffffff arrives as
  // 4294967295, passes the >= 0 test and is written unchanged.
  put(b, static_cast<uint32_t>(dataLength >= 0 ? dataLength : static_cast<int64_t>(data.size())), 4);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

struct Good {
  const char* name;
  Bytes file;
  std::vector<float> samples;
};

// The samples follow from the bytes. 16 bits: 0x4000 is 16384 / 32768 = 0.5. 8 bits are unsigned
// around 128: 0xc0 is (192 - 128) / 128 = 0.5, and the second frame averages 0 and -1 to -0.5. 24
// bits: 0x400000 / 0x800000 = 0.5. Float: 0x3f000000 is 0.5. In the last entry 0x11 is half a
// sample and is dropped. Two tests take entry 1 by its index, so keep it in place.
const Good kGood[] = {
    {"Pcm16Mono", wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0xc0, 0xff, 0x7f}), {0.5f, -0.5f, 32767.0f / 32768}},
    {"Pcm8StereoMixedDown", wav(1, 2, 8000, 8, {0xc0, 0xc0, 0x80, 0x00}), {0.5f, -0.5f}},
    {"Pcm24", wav(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xc0}), {0.5f, -0.5f}},
    {"Float32", wav(3, 1, 48000, 32, {0x00, 0x00, 0x00, 0x3f, 0x00, 0x00, 0x80, 0xbf}), {0.5f, -1.0f}},
    {"OddByteLeftOver", wav(1, 1, 22050, 16, {0x00, 0x40, 0x11}), {0.5f}},
};

TEST(WavFile, ReadsEverySampleFormatAsMono) {
  for (const Good& g : kGood) {
    engine::WavSound sound;
    std::string error;
    ASSERT_TRUE(engine::parseWav(g.file, sound, error)) << g.name << ": " << error;
    // Pointwise also fails when the two lengths differ, so a sample too many or too few is caught
    // here.
    EXPECT_THAT(sound.samples, ::testing::Pointwise(::testing::FloatNear(1e-6f), g.samples)) << g.name;
  }
  engine::WavSound sound;
  std::string error;
  ASSERT_TRUE(engine::parseWav(kGood[1].file, sound, error));
  EXPECT_EQ(sound.frequency, 8000);
}

struct Bad {
  const char* name;
  Bytes file;
  const char* error;
};

Bytes cut(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// 120 bytes: the format chunk's header starts at 24 and its body at 32, the data chunk's header at
// 48 and its samples at 56. The cuts below depend on this: 30 splits the format header, 40 splits
// its body, and 120 - 72 = 48 ends just before the data chunk. It must stay above kBad, because
// globals in one file are initialised in order.
const Bytes kTone = wav(1, 1, 22050, 16, Bytes(64, 0x10));

const Bad kBad[] = {
    {"Empty", {}, "not a WAVE file"},
    {"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAVE file"},
    {"CutInTheData", cut(kTone, kTone.size() - 10), "truncated data chunk"},
    {"CutInTheFormat", cut(kTone, 30), "no format chunk"},
    {"DataClaimsFourGigabytes", wav(1, 1, 22050, 16, {0, 0}, 0xffffffffu), "truncated data chunk"},
    {"FourBitSamples", wav(1, 1, 22050, 4, {0, 0}), "unsupported sample format 1 with 4 bits"},
    {"Compressed", wav(2, 1, 22050, 16, {0, 0}), "unsupported sample format 2 with 16 bits"},
    {"NoChannels", wav(1, 0, 22050, 16, {0, 0}), "unsupported 0 channels at 22050 Hz"},
    {"RateTooHigh", wav(1, 1, 4000000, 16, {0, 0}), "unsupported 1 channels at 4000000 Hz"},
    {"CutInTheFormatBody", cut(kTone, 40), "truncated format chunk"},
    {"NoData", cut(kTone, kTone.size() - 72), "no data chunk"},
};

TEST(WavFile, DamagedFilesAreRefusedWithTheReason) {
  for (const Bad& b : kBad) {
    engine::WavSound sound;
    std::string error;
    EXPECT_FALSE(engine::parseWav(b.file, sound, error)) << b.name;
    // The whole text is compared, so a file refused for a different reason fails too.
    EXPECT_EQ(error, b.error) << b.name;
  }
}

// A clip plays its file's samples at the file's rate (times the master volume); a file that is gone plays the clip's
// length of silence and says so.
TEST(WavFile, AClipPlaysItsFileAtTheFilesRate) {
  const auto folder = gwtest::ownTempDir("gw_wav_clip");
  std::filesystem::create_directories(folder / "audio");
  const Bytes file = kGood[1].file;  // 8000 Hz: 0.5, -0.5
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the clip reads it.
  std::ofstream(folder / "audio/Two.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  engine::AudioClip clip;
  clip.file = "audio/Two.wav";
  clip.setContentFolder(folder.string());
  engine::MixingSink sink;
  sink.voiceStarted({1, &clip, 0, 1, 1, false});
  float out[4] = {};
  sink.mix(out, 4, 8000);
  EXPECT_THAT(out, ::testing::ElementsAre(0.5f, -0.5f, 0, 0));
  sink.setMasterVolume(0.5f);  // the player's master volume
  sink.voiceStarted({2, &clip, 0, 1, 1, false});
  // The buffer still holds 0.5 and -0.5 from the first mix. Getting 0.25 rather than 0.75 shows
  // that mix overwrites it and that the first voice, past its two samples, adds nothing more.
  sink.mix(out, 4, 8000);
  EXPECT_THAT(out, ::testing::ElementsAre(0.25f, -0.25f, 0, 0));

  engine::log::setCapture(true);
  engine::log::clearCaptured();
  engine::AudioClip gone;
  gone.setAssetName("Gone");
  gone.length = 0.5f;
  gone.frequency = 1000;
  gone.file = "audio/Gone.wav";
  gone.setContentFolder(folder.string());
  // 0.5 seconds at 1000 Hz gives the 500 silent samples.
  EXPECT_THAT(gone.samples(), ::testing::AllOf(::testing::SizeIs(500), ::testing::Each(0.0f)));
  EXPECT_EQ(engine::log::count("sound Gone: \"audio/Gone.wav\": no such file"), 1);
  engine::log::setCapture(false);
  std::filesystem::remove_all(folder);
}

}  // namespace
