// The data-asset file reader: any bytes are either one well-formed string stream or an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/persist/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto text = engine::nrbf::readString(bytes);
  if (text.ok()) {
    // What the reader accepts is exactly what the writer writes for that string.
    if (!engine::nrbf::isValidUtf8(text.value()) || engine::nrbf::writeString(text.value()) != bytes) __builtin_trap();
  } else if (text.error().empty()) {
    __builtin_trap();
  }
  return 0;
}
