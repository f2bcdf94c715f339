/*
 * Checks that PNG files are read into rows of RGBA bytes and that unusable ones are refused with a
 * readable reason. The fixture gives each test a temporary directory, stores bytes where
 * `texturePath` says a texture belongs, and removes the directory afterwards. One small valid
 * picture serves both sides: read whole, and cut short or altered to make bad files.
 */
#include "engine/render/texture_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

namespace {

using testing::HasSubstr;

// A 2x2 RGBA picture: red, green / blue, white.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
                              0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
                              0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
                              0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x18, 0x00, 0x00, 0x49, 0xc8, 0x09, 0xf7, 0xf9,
                              0xab, 0xb6, 0x0d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class TextureImage : public testing::Test {
 protected:
  TextureImage() {
    // `mkdtemp` replaces the six X's in place, so it needs a writable string that ends in them.
    std::string pattern = (std::filesystem::temp_directory_path() / "gw-texture-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~TextureImage() override { std::filesystem::remove_all(dir); }
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const auto file = engine::texturePath(dir, name);
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test reads it.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  std::filesystem::path dir;
};

TEST_F(TextureImage, ReadsThePixelsOfAPngFromTheTop) {
  // The picture contains zero bytes, so its length is passed explicitly; a plain C string would
  // stop at the first.
  const auto file = write("crate", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  EXPECT_EQ(file, dir / "textures" / "crate.png");
  engine::TextureImage image;
  std::string error;
  ASSERT_TRUE(engine::readTextureImage(file, image, error)) << error;
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  // Four bytes a pixel, left to right, top row first: red, green, then blue, white.
  const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  EXPECT_EQ(image.rgba, expected);
}

TEST_F(TextureImage, BadFilesAreRefusedWithTheReason) {
  const std::string png(reinterpret_cast<const char*>(kPng), sizeof kPng);
  std::string huge = png;
  // PNG stores the width high byte first, so 0x20 followed by 0 in the low two bytes is 32 * 256 =
  // 8192.
  huge[18] = 0x20;  // a width of 8192
  huge[19] = 0;
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"text", "just some words", "not a PNG file"},
      {"cut", png.substr(0, 50), "the PNG is damaged"},
      {"huge", huge, "above 4096 pixels a side"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by the previous one can't satisfy the check.
    engine::TextureImage image;
    std::string error;
    EXPECT_FALSE(engine::readTextureImage(write(c.name, c.bytes), image, error)) << c.name;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
  }
  engine::TextureImage image;
  std::string error;
  // The cases above have already created the textures directory, so only the file itself is
  // absent.
  EXPECT_FALSE(engine::readTextureImage(dir / "textures" / "gone.png", image, error));
  EXPECT_THAT(error, HasSubstr("does not exist"));
}

}  // namespace
