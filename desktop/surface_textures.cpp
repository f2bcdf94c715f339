/*
 * Uploads pictures as RGBA textures and keeps one for each name asked for. A frame passes its
 * names to forFrame, which looks them up and calls load for those not met before. The result sits
 * in one shared vector that the next call rewrites. All of it, construction and destruction
 * included, issues GL calls and so needs the context current.
 */
#include "desktop/surface_textures.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture_image.h"

namespace desktop {
namespace {

GLuint upload(int width, int height, const uint8_t* rgba, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // A mipmap filter needs the full chain of levels, so a texture without one reads level 0 only.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

}  // namespace

SurfaceTextures::SurfaceTextures(std::filesystem::path contentDir) : dir_(std::move(contentDir)) {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, white, false);
}

SurfaceTextures::~SurfaceTextures() {
  for (const auto& [name, t] : byName_) {
    // Names that failed to load share white_, which is deleted once below.
    if (t != white_) glDeleteTextures(1, &t);
  }
  glDeleteTextures(1, &white_);
}

GLuint SurfaceTextures::load(const std::string& name) {
  const std::filesystem::path file = engine::texturePath(dir_, name);
  engine::TextureImage image;
  std::string error;
  if (!engine::readTextureImage(file, image, error)) {
    engine::log::error(file.string() + ": " + error);
    return white_;
  }
  // PNG rows start at the top; texture coordinates grow upwards, so the picture is stored flipped.
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> flipped(image.rgba.size());
  for (int y = 0; y < image.height; ++y) {
    // With a height of 4, stored row 0 comes from picture row 3.
    std::copy_n(image.rgba.data() + static_cast<size_t>(image.height - 1 - y) * row, row,
                flipped.data() + static_cast<size_t>(y) * row);
  }
  return upload(image.width, image.height, flipped.data(), true);
}

// names[0] lands at index 1, and a repeated name repeats its texture, so positions always match
// the caller's.
const std::vector<GLuint>& SurfaceTextures::forFrame(const std::vector<std::string>& names) {
  frame_.assign(1, white_);
  for (const std::string& name : names) {
    auto it = byName_.find(name);
    // A failed load is stored too, as white_, so its file is not tried again every frame.
    if (it == byName_.end()) it = byName_.emplace(name, load(name)).first;
    frame_.push_back(it->second);
  }
  return frame_;
}

}  // namespace desktop
