/*
 * Maps a texture name to its PNG and decodes that file to RGBA bytes. The checks run from cheap to
 * costly: file size, signature, header dimensions, then the full decode. A failure sets `error`
 * and returns before `out` is touched, so the caller's old image stays.
 */
#include "engine/render/texture_image.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr int kMaxSide = 4096;
// 64 MB also fits an int, so the casts of the byte count for stb_image below lose nothing.
constexpr size_t kMaxBytes = size_t{64} << 20;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
}  // namespace

std::filesystem::path texturePath(const std::filesystem::path& contentDir, std::string_view name) {
  return contentDir / "textures" / (std::string(name) + ".png");
}

bool readTextureImage(const std::filesystem::path& file, TextureImage& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "the texture file does not exist or cannot be read";
    return false;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > kMaxBytes) {
    error = "the texture file is larger than " + std::to_string(kMaxBytes >> 20) + " MB";
    return false;
  }
  // stb_image decodes other formats too, so this test is what limits the input to PNG.
  if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    error = "not a PNG file";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide) {
    error = "the PNG's size is missing or above " + std::to_string(kMaxSide) + " pixels a side";
    return false;
  }
  // The 4 asks for RGBA whatever the file holds; `channels` still receives the file's own count.
  unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("the PNG is damaged (") + stbi_failure_reason() + ")";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace engine
