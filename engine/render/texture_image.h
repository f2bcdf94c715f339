#pragma once
// Surface textures of the content (textures/<name>.png, named by materials): read for the desktop's
// renderer, and by the content check, which names every texture that is missing or cannot be decoded.
// A headless run never reads one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Pixels in RGBA, 8 bits a channel, rows from the top.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The file of a texture name in a content folder.
std::filesystem::path texturePath(const std::filesystem::path& contentDir, std::string_view name);

// Reads a PNG file; false with `error` (what is wrong, without the file's name) when it is missing,
// damaged, not a PNG, or larger than 4096 pixels a side.
bool readTextureImage(const std::filesystem::path& file, TextureImage& out, std::string& error);

}  // namespace engine
