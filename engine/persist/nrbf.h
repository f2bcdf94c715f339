#pragma once
// Data-asset files hold one string in the binary serialisation stream format published as MS-NRBF:
//   serialisation header  00 | root id 1 | header id -1 | major 1 | minor 0   (int32 little-endian)
//   string record         06 | object id 1 | length (7 bits per byte, low bits first) | UTF-8 bytes
//   message end           0B
// The reader is strict: it accepts exactly these three records and nothing else.
#include <string>
#include <string_view>

#include "engine/persist/result.h"

namespace engine::nrbf {

// The stream whose root object is `text` (UTF-8, shorter than 2 GiB). Bytes are held in a string.
std::string writeString(std::string_view text);

// The string held by `bytes`, or an error that says which part of the stream is wrong.
Result<std::string> readString(std::string_view bytes);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isValidUtf8(std::string_view text);
// Offset of the first byte that is not part of well-formed UTF-8, or text.size().
size_t firstInvalidUtf8(std::string_view text);

}  // namespace engine::nrbf
