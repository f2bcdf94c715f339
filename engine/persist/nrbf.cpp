/*
 * Encodes one text as a binary stream and decodes it again, with a UTF-8 check shared by both
 * directions. writeString appends fixed header values, the length and the text to a string in a
 * single pass. readString walks the same layout through a Cursor and stops at the first
 * difference, returning an Error that in most cases starts with a byte offset. Only the reader
 * checks the text itself, so a caller of writeString has to pass valid UTF-8 or the result will
 * not read back.
 */
#include "engine/persist/nrbf.h"

#include <cstdint>

namespace engine::nrbf {
namespace {

constexpr uint8_t kHeaderRecord = 0x00;
constexpr uint8_t kStringRecord = 0x06;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr int32_t kRootId = 1;
constexpr int32_t kHeaderId = -1;
constexpr size_t kMaxLengthBytes = 5;  // a 31-bit length takes at most five 7-bit groups

void putInt32(std::string& out, int32_t v) {
  // Shifting the unsigned copy keeps the bits exact for negative values: -1 becomes FF FF FF FF.
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xffu));
}

// Names of the record types of the format, for messages about records we never interpret.
std::string recordName(uint8_t type) {
  static constexpr const char* names[] = {"serialisation header",
                                          "class with id",
                                          "system class with members",
                                          "class with members",
                                          "system class with members and types",
                                          "class with members and types",
                                          "string",
                                          "binary array",
                                          "member primitive typed",
                                          "member reference",
                                          "object null",
                                          "message end",
                                          "binary library",
                                          "object null multiple (256)",
                                          "object null multiple",
                                          "array single primitive",
                                          "array single object",
                                          "array single string",
                                          nullptr,
                                          nullptr,
                                          nullptr,
                                          "method call",
                                          "method return"};
  std::string out = "record type " + std::to_string(type);
  // Numbers in the gap (18 to 20) or past the table (23 and up) get the bare number, so any byte
  // from a file can be passed in.
  if (type < std::size(names) && names[type]) out += std::string(" (") + names[type] + ")";
  return out;
}

// A forward-only reader over bytes it does not own, so they must outlive it. byte and int32 check
// what is left first, and on failure move nothing and leave the output as it was.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  size_t offset() const { return pos_; }
  size_t remaining() const { return bytes_.size() - pos_; }
  bool byte(uint8_t& out) {
    if (remaining() < 1) return false;
    out = static_cast<uint8_t>(bytes_[pos_++]);
    return true;
  }
  bool int32(int32_t& out) {
    if (remaining() < 4) return false;
    uint32_t u = 0;
    // The inner cast to uint8_t matters where char is signed: without it a byte such as FF would
    // sign-extend and fill the higher bits.
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = static_cast<int32_t>(u);
    return true;
  }
  // The caller must have checked n against remaining(). substr would shorten a large n, but pos_
  // would still pass the end and remaining() would wrap to a huge number.
  std::string_view take(size_t n) {
    std::string_view out = bytes_.substr(pos_, n);
    pos_ += n;
    return out;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

Error at(size_t offset, const std::string& message) { return Error{"byte " + std::to_string(offset) + ": " + message}; }

}  // namespace

// Works one sequence at a time and reports where the bad sequence starts, not the byte that broke
// it: for 61 C3 28 the result is 1.
size_t firstInvalidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;  // overlong
      if (c == 0xED) hi = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;  // overlong
      if (c == 0xF4) hi = 0x8F;  // past U+10FFFF
    } else {
      // Reached by a stray continuation byte (80 to BF), by C0 and C1, which could only begin
      // overlong forms, and by F5 to FF.
      return i;
    }
    // The length test must come first, as it keeps s[i + 1] inside the text when a sequence is cut
    // off at the end.
    if (n - i < len || s[i + 1] < lo || s[i + 1] > hi) return i;
    // The narrowed ranges concern the second byte alone; the third and fourth accept the full 80
    // to BF.
    for (size_t k = 2; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return i;
    i += len;
  }
  return n;
}

bool isValidUtf8(std::string_view text) { return firstInvalidUtf8(text) == text.size(); }

std::string writeString(std::string_view text) {
  std::string out;
  // 28 is the most the framing can add: 17 header bytes, 5 for the record type and id, up to 5 for
  // the length and 1 for the end.
  out.reserve(text.size() + 28);
  out.push_back(static_cast<char>(kHeaderRecord));
  putInt32(out, kRootId);
  putInt32(out, kHeaderId);
  putInt32(out, 1);  // major version
  putInt32(out, 0);  // minor version
  out.push_back(static_cast<char>(kStringRecord));
  putInt32(out, kRootId);
  auto length = static_cast<uint32_t>(text.size());
  // The high bit of a group says another follows. 300 is written as AC 02: the low seven bits 2C
  // with the high bit set, then 300 >> 7 = 2. The body runs at least once, so an empty text still
  // gets its single 00 length byte.
  do {
    uint8_t group = length & 0x7fu;
    length >>= 7;
    if (length) group |= 0x80u;
    out.push_back(static_cast<char>(group));
  } while (length);
  out.append(text);
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

Result<std::string> readString(std::string_view bytes) {
  if (bytes.empty()) return Error{"the stream is empty"};
  Cursor c(bytes);
  uint8_t type = 0;

  // The result can be ignored because an empty stream has already been refused.
  c.byte(type);
  if (type != kHeaderRecord)
    return at(0, "expected the serialisation header (record type 0), found " + recordName(type));
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!c.int32(rootId) || !c.int32(headerId) || !c.int32(major) || !c.int32(minor))
    return Error{"the serialisation header is cut short (" + std::to_string(bytes.size()) + " bytes in the stream)"};
  if (rootId != kRootId) return Error{"the root id is " + std::to_string(rootId) + ", expected 1"};
  if (headerId != kHeaderId) return Error{"the header id is " + std::to_string(headerId) + ", expected -1"};
  if (major != 1 || minor != 0)
    return Error{"the format version is " + std::to_string(major) + "." + std::to_string(minor) + ", expected 1.0"};

  // Remembered before the type byte is consumed, so that the errors point at the record itself and
  // not just past it.
  size_t record = c.offset();
  if (!c.byte(type)) return at(record, "the stream ends after the header; expected a string record");
  if (type != kStringRecord) return at(record, "expected a string record (record type 6), found " + recordName(type));
  int32_t objectId = 0;
  if (!c.int32(objectId)) return at(c.offset(), "the string record's object id is cut short");
  if (objectId != kRootId)
    return at(c.offset(), "the string record's object id is " + std::to_string(objectId) + ", expected the root id 1");

  uint32_t length = 0;
  for (size_t i = 0;; ++i) {
    uint8_t group = 0;
    if (!c.byte(group)) return at(c.offset(), "the string length is cut short");
    // Four groups supply 28 bits, which leaves three for the fifth byte: at most 07, giving
    // 2147483647. These two checks also end the loop by the fifth byte and keep the shift below at
    // 28 or less.
    if (i == kMaxLengthBytes - 1 && (group & 0x80u)) return at(c.offset(), "the string length takes more than 5 bytes");
    if (i == kMaxLengthBytes - 1 && group > 0x07) return at(c.offset(), "the string length is larger than 2147483647");
    // Gives every length a single accepted spelling: 00 is a valid zero, but 80 00 is refused.
    if (i > 0 && group == 0) return at(c.offset(), "the string length has a needless trailing zero byte");
    length |= static_cast<uint32_t>(group & 0x7fu) << (7 * i);
    if (!(group & 0x80u)) break;
  }
  // Must precede take, which relies on it; a false length is caught here before any text is
  // copied.
  if (length > c.remaining())
    return at(c.offset(), "the string is " + std::to_string(length) + " bytes long but only " +
                              std::to_string(c.remaining()) + " bytes follow");
  const size_t textStart = c.offset();
  std::string_view text = c.take(length);
  const size_t bad = firstInvalidUtf8(text);
  // The offset within the text is turned into one within the stream. A text under 128 bytes starts
  // at byte 23, so a fault at its byte 2 is reported as byte 25.
  if (bad != text.size()) return at(textStart + bad, "the string is not valid UTF-8");

  record = c.offset();
  if (!c.byte(type)) return at(record, "the stream ends after the string; expected the message end (record type 11)");
  if (type != kMessageEnd) return at(record, "expected the message end (record type 11), found " + recordName(type));
  if (c.remaining() != 0) return at(c.offset(), std::to_string(c.remaining()) + " bytes follow the message end");
  return std::string(text);
}

}  // namespace engine::nrbf
