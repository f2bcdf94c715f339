#pragma once
// The screen the game draws to, in pixels. The desktop sets it to its window's size; headless runs keep
// the default 1280x720.
namespace engine {

struct Screen {
  int width = 1280;
  int height = 720;
  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

Screen& screen();

}  // namespace engine
