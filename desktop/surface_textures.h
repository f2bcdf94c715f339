#pragma once
// The surface textures of the content on the GPU, by name: each read from its PNG file the first time
// a frame names it, mipmapped (filtered within the nearest level, which a phone or a software renderer
// pays less for than blending two) and repeating. A texture that cannot be read is reported once (naming
// the file) and drawn plain white, so the surface shows its material's colour.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "desktop/gl_api.h"

namespace desktop {

class SurfaceTextures {
 public:
  explicit SurfaceTextures(std::filesystem::path contentDir);
  ~SurfaceTextures();
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;

  // The textures of `names`, in order, after a plain white one (index 0, for untextured shapes).
  const std::vector<GLuint>& forFrame(const std::vector<std::string>& names);

 private:
  GLuint load(const std::string& name);
  std::filesystem::path dir_;
  GLuint white_ = 0;
  std::map<std::string, GLuint, std::less<>> byName_;
  std::vector<GLuint> frame_;
};

}  // namespace desktop
