/*
 * Decodes WAV data into mono floats. readWav() limits the file size and loads all the bytes, then
 * parseWav() walks the chunks in order. The format chunk decides how samples are decoded, so it
 * must come before the data chunk, and the first data chunk ends the walk. The output is written
 * only after every check has passed, so a failed call leaves it as it was.
 */
#include "engine/audio/wav_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

uint32_t le32(const unsigned char* p) {
  // Built byte by byte, so neither the host's byte order nor alignment matters. Widening first
  // keeps the shift by 24 out of the sign bit of an int.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xfffe;
// What a file may hold.
constexpr int kMaxChannels = 8;
// The same range of rates that AudioClip allows.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 192000;
constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;

float sampleAt(const unsigned char* p, uint16_t format, int bytes) {
  if (format == kFloat) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f == f ? std::clamp(f, -1.0f, 1.0f) : 0.0f;  // a NaN plays as silence
  }
  switch (bytes) {
    case 1:
      // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.99.
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 2:
      return static_cast<float>(static_cast<int16_t>(le16(p))) / 32768.0f;
    case 3:
      // The three bytes go to the top of the word so that their sign bit becomes its sign bit, and
      // the 32-bit divisor then fits. Bytes 00 00 80 give -1.
      return static_cast<float>(
                 static_cast<int32_t>(uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24)) /
             2147483648.0f;
    default:
      return static_cast<float>(static_cast<int32_t>(le32(p))) / 2147483648.0f;
  }
}

}  // namespace

bool parseWav(const std::vector<unsigned char>& bytes, WavSound& out, std::string& error) {
  const size_t size = bytes.size();
  const unsigned char* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    error = "not a WAVE file";
    return false;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= size) {
    const unsigned char* chunk = b + at;
    const uint32_t length = le32(chunk + 4);
    const size_t body = at + 8;
    // The loop condition keeps body within size, so the subtraction cannot wrap, while body +
    // length could where size_t has 32 bits.
    const bool fits = length <= size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (!fits || length < 16) {
        error = "truncated format chunk";
        return false;
      }
      format = le16(b + body);
      channels = le16(b + body + 2);
      rate = le32(b + body + 4);
      bits = le16(b + body + 14);
      // The extensible form holds the real format in the two bytes at offset 24, hence the 26. A
      // shorter chunk keeps the extensible code and is refused at the data chunk.
      if (format == kExtensible && length >= 26) format = le16(b + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "data before the format chunk";
        return false;
      }
      if (!fits) {
        error = "truncated data chunk";
        return false;
      }
      const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!pcm && !(format == kFloat && bits == 32)) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return false;
      }
      // Refusing 0 channels also keeps the frame size below from being zero.
      if (channels < 1 || channels > kMaxChannels || rate < kMinRate || rate > kMaxRate) {
        error = "unsupported " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return false;
      }
      const int sampleBytes = bits / 8;
      const size_t frameBytes = static_cast<size_t>(sampleBytes) * channels;
      // A partial frame at the end is dropped: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames.
      const size_t frames = length / frameBytes;
      out.frequency = static_cast<int>(rate);
      out.samples.assign(frames, 0.0f);
      for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += sampleAt(b + body + f * frameBytes + static_cast<size_t>(c * sampleBytes), format, sampleBytes);
        // The average of the channels, not their sum, stays within -1..1.
        out.samples[f] = sum / static_cast<float>(channels);
      }
      return true;
    }
    // Some other chunk runs past the end, so no further one can be found; the message below names
    // what is lacking.
    if (!fits) break;
    // A chunk of 5 bytes takes up 6.
    at = body + length + (length & 1);  // chunks are padded to an even size
  }
  error = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

bool readWav(const std::filesystem::path& file, WavSound& out, std::string& error) {
  std::error_code ec;
  const auto bytesOnDisk = std::filesystem::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in) {
    error = "no such file";
    return false;
  }
  // Checked before the read, so that an oversized file is never loaded into memory.
  if (bytesOnDisk > kMaxFileBytes) {
    error = "larger than 64 MB";
    return false;
  }
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parseWav(bytes, out, error);
}

}  // namespace engine
