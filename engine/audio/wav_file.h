#pragma once
// Reads sound files in the RIFF/WAVE format: PCM of 8, 16, 24 or 32 bits or 32-bit float, any number
// of channels (mixed down to mono). Files come from content folders, so every size and offset in them
// is checked against what was read.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct WavSound {
  std::vector<float> samples;  // mono, -1..1
  int frequency = 0;           // samples per second
};

// False with `error` saying what is wrong ("no such file", "not a WAVE file", "truncated data chunk"...).
bool readWav(const std::filesystem::path& file, WavSound& out, std::string& error);
// The same for the bytes of a file.
bool parseWav(const std::vector<unsigned char>& bytes, WavSound& out, std::string& error);

}  // namespace engine
