// The MS-NRBF string stream of data-asset files: exact bytes, round trips, and the strict reader's
// refusals.
#include "engine/persist/nrbf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using engine::nrbf::readString;
using engine::nrbf::writeString;
using ::testing::HasSubstr;

// The length must be given, because the bytes start with a zero and a plain C string would end
// there. They are the record type, then four little-endian 32-bit numbers: root id 1, header id
// -1, major version 1 and minor version 0.
const std::string kHeader("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00", 17);
// Record type 6 and object id 1. With the 17 header bytes before it, the length prefix starts at
// offset 22, the number used throughout these tests.
const std::string kStringRecord("\x06\x01\x00\x00\x00", 5);

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(Nrbf, WritesHeaderStringRecordAndMessageEnd) {
  EXPECT_EQ(writeString("{}"), kHeader + kStringRecord + bytes({0x02}) + "{}" + bytes({0x0B}));
}

struct LengthCase {
  size_t length;
  std::string prefix;
};

// Seven bits go into each byte, and the high bit says that another follows. For 200 the low seven
// bits are 0x48, written as 0xC8, and the remaining 1 follows as 0x01. The cases sit on both sides
// of the steps to two and three bytes.
TEST(Nrbf, LengthPrefixIsSevenBitGroupsLowFirst) {
  const LengthCase cases[] = {
      {0, bytes({0x00})},         {127, bytes({0x7F})},         {128, bytes({0x80, 0x01})},
      {200, bytes({0xC8, 0x01})}, {16383, bytes({0xFF, 0x7F})}, {16384, bytes({0x80, 0x80, 0x01})},
  };
  for (const auto& c : cases) {
    const std::string stream = writeString(std::string(c.length, 'a'));
    EXPECT_EQ(stream.substr(22, c.prefix.size()), c.prefix) << c.length;
    // The final 1 is the message-end byte: 128 letters make 22 + 2 + 128 + 1 = 153 bytes.
    EXPECT_EQ(stream.size(), 22 + c.prefix.size() + c.length + 1) << c.length;
  }
}

// The text is 100 characters but 200 bytes. The prefix must count bytes; a count of characters
// would be the single byte 0x64.
TEST(Nrbf, TwoHundredUtf8BytesGetTheTwoBytePrefix) {
  std::string text;
  while (text.size() < 200) text += "\xc3\xa9";  // é, two bytes each
  ASSERT_EQ(text.size(), 200u);
  const std::string stream = writeString(text);
  EXPECT_EQ(static_cast<unsigned char>(stream[22]), 0xC8);
  EXPECT_EQ(static_cast<unsigned char>(stream[23]), 0x01);
  EXPECT_EQ(stream.substr(24, 200), text);
}

TEST(Nrbf, RoundTrips) {
  std::string longText;
  // Builds 308890 bytes, enough for a three-byte length prefix.
  for (int i = 0; i < 20000; ++i) longText += "{\"Damage\":" + std::to_string(i) + "}";
  // The last case passes its length of 10 so that the zero byte inside it is part of the text.
  const std::string cases[] = {"", "{\"Damage\":10,\"Buy\":true}", "Grüße, 世界, 🧟", longText,
                               std::string("nul\0inside", 10)};
  for (const auto& text : cases) {
    auto back = readString(writeString(text));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), text);
  }
}

struct Malformed {
  const char* what;
  std::string stream;
  const char* message;
};

TEST(Nrbf, RejectsEverythingButTheThreeRecords) {
  const std::string good = writeString("ab");
  // Changes one byte of a valid stream, so the reader has a single reason to refuse it. The fields
  // start at offset 0 for the header record, 1 for the root id, 5 for the header id, 9 and 13 for
  // the versions, 17 for the string record and 18 for its object id.
  auto with = [&](size_t at, int value) {
    std::string s = good;
    s[at] = static_cast<char>(value);
    return s;
  };
  // Everything around the length and text is valid here, so the error must come from them.
  auto stringOf = [&](const std::string& lengthAndText) {
    return kHeader + kStringRecord + lengthAndText + bytes({0x0B});
  };
  // The expected numbers follow from the bytes. Clearing the low byte of header id -1 gives
  // FFFFFF00, which is -256. A length of 5 before ab finds only 3 bytes, the message end included.
  // Text starts at byte 23, so a bad second byte is reported at 24.
  const Malformed cases[] = {
      {"empty", "", "empty"},
      {"truncated header", good.substr(0, 9), "header is cut short"},
      {"header record type", with(0, 0x01), "record type 1 (class with id)"},
      {"root id", with(1, 0x02), "root id is 2"},
      {"header id", with(5, 0x00), "header id is -256"},
      {"major version", with(9, 0x02), "version is 2.0"},
      {"minor version", with(13, 0x01), "version is 1.1"},
      {"no string record", kHeader, "ends after the header"},
      {"class record instead of string", with(17, 0x05), "found record type 5 (class with members and types)"},
      {"message end instead of string", kHeader + bytes({0x0B}), "found record type 11"},
      {"object id", with(18, 0x02), "object id is 2"},
      {"truncated object id", good.substr(0, 20), "object id is cut short"},
      {"truncated length", kHeader + kStringRecord + bytes({0x80}), "length is cut short"},
      {"length past the end", stringOf(bytes({0x05}) + "ab"), "5 bytes long but only 3 bytes follow"},
      {"overlong length", stringOf(bytes({0x82, 0x00}) + "ab"), "needless trailing zero"},
      {"six length bytes", stringOf(bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01})), "more than 5 bytes"},
      {"length past 2^31", stringOf(bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})), "larger than 2147483647"},
      {"overlong UTF-8", stringOf(bytes({0x02, 0xC0, 0x80})), "byte 23: the string is not valid UTF-8"},
      {"lone continuation byte", stringOf(bytes({0x02, 'a', 0x80})), "byte 24: the string is not valid UTF-8"},
      {"surrogate", stringOf(bytes({0x03, 0xED, 0xA0, 0x80})), "not valid UTF-8"},
      {"past U+10FFFF", stringOf(bytes({0x04, 0xF4, 0x90, 0x80, 0x80})), "not valid UTF-8"},
      {"cut multi-byte character", stringOf(bytes({0x02, 'a', 0xE2})), "not valid UTF-8"},
      {"no message end", good.substr(0, good.size() - 1), "ends after the string"},
      {"wrong end record", with(good.size() - 1, 0x0A), "found record type 10 (object null)"},
      {"trailing bytes", good + bytes({0x00, 0x00}), "2 bytes follow the message end"},
      {"two strings", good.substr(0, good.size() - 1) + kStringRecord.substr(0, 1) + bytes({2, 0, 0, 0, 1, 'c', 0x0B}),
       "found record type 6"},
  };
  for (const auto& c : cases) {
    auto result = readString(c.stream);
    ASSERT_FALSE(result.ok()) << c.what;
    EXPECT_THAT(result.error(), HasSubstr(c.message)) << c.what;
  }
}

TEST(Nrbf, EveryCutOfAValidStreamIsRejected) {
  const std::string good = writeString("{\"Damage\":30}");
  // The loop stops one short of the full size, so even a stream lacking only its message end must
  // fail.
  for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(readString(good.substr(0, n)).ok()) << n;
}

}  // namespace
