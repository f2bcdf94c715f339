// The input-recording reader (--input): any bytes are either a recording whose frames the format
// allows or an error that names the line; nothing throws.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  auto recording = app::readRecording(in, "fuzz.jsonl");
  if (!recording) {
    if (recording.error().rfind("fuzz.jsonl:", 0) != 0) __builtin_trap();  // errors name the file and line
    return 0;
  }
  // Every frame read writes back as a line that reads as the same frame.
  for (const app::RecordedFrame& f : recording.value().frames) {
    auto again = app::frameFromLine(app::frameToLine(f));
    if (!again || app::frameToLine(again.value()) != app::frameToLine(f)) __builtin_trap();
  }
  return 0;
}
