#pragma once
// Device services: vibration, opening a web page, quitting.
//  - vibrate() is recorded; where a hook is set (the desktop: gamepad rumble) it is passed on.
//  - openUrl() opens http and https addresses only. The browser command of the settings is started
//    with an argument vector (never through a shell), so nothing in the address is interpreted; a
//    browser that cannot be started is an error line.
//  - quitApplication() asks the runtime to quit.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

struct DeviceSettings {
  std::string browserCommand = "xdg-open";  // looked up on the PATH; gets the address as its one argument
};
DeviceSettings& deviceSettings();

// Whether `url` is an http or https address that may be handed to the browser.
bool isWebAddress(std::string_view url);

class Device : public Service {
 public:
  explicit Device(Runtime& rt);
  ~Device() override;

  void vibrate(int milliseconds);
  int vibrationCount() const { return vibrations_; }
  int lastVibrationMilliseconds() const { return lastVibration_; }
  void setRumbleHook(std::function<void(int milliseconds)> hook) { rumble_ = std::move(hook); }

  bool openUrl(std::string_view url);
  void quitApplication();

 private:
  void reapBrowsers();

  Runtime& runtime_;
  std::function<void(int)> rumble_;
  std::vector<int> browsers_;  // started browser processes not yet reaped
  int vibrations_ = 0;
  int lastVibration_ = 0;
};

// The current runtime's device services.
Device& device();

}  // namespace engine
