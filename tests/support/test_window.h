#pragma once
// A window for the desktop tests that draw: on the offscreen video driver unless one is set, without
// waiting for the display; null, with the reason in `error`, where no graphics driver is to be had.
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/window.h"

namespace gwtest {

inline std::unique_ptr<desktop::Window> openTestWindow(int width, int height, std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  desktop::WindowSettings ws;
  ws.width = width;
  ws.height = height;
  ws.vsync = false;
  return desktop::Window::open(ws, error);
}

}  // namespace gwtest
