/*
 * Provides vibration, browser launching and quitting as a runtime service. openUrl() checks the
 * address, starts the browser as a child process and returns without waiting for it. The process
 * ids are kept so that a callback in the Systems phase can collect children that have exited.
 */
#include "engine/packages/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

DeviceSettings& deviceSettings() {
  static DeviceSettings settings;
  return settings;
}

Device& device() { return Runtime::current().service<Device>(); }

bool isWebAddress(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon + 3 >= url.size()) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme != "http" && scheme != "https") return false;
  // No spaces or control characters: an address is one word.
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7f) return false;
  }
  return true;
}

Device::Device(Runtime& rt) : runtime_(rt) {
  rt.addPhaseCallback(Phase::Systems, [this] {
    if (!browsers_.empty()) reapBrowsers();
  });
}

Device::~Device() { reapBrowsers(); }

void Device::vibrate(int milliseconds) {
  ++vibrations_;
  lastVibration_ = milliseconds;
  if (rumble_) rumble_(milliseconds);
}

bool Device::openUrl(std::string_view url) {
  if (!isWebAddress(url)) {
    log::error("openUrl: only http and https addresses are opened, not \"" + std::string(url) + "\"");
    return false;
  }
  // Local copies, because the argument vector needs writable, null-terminated strings.
  std::string command = deviceSettings().browserCommand;
  std::string address(url);
  char* argv[] = {command.data(), address.data(), nullptr};
  pid_t pid = 0;
  // The error number is the return value, not errno, so it goes straight to strerror below.
  const int failed = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ);
  if (failed) {
    log::error("openUrl: cannot start the browser \"" + command + "\": " + std::strerror(failed));
    return false;
  }
  browsers_.push_back(pid);
  return true;
}

void Device::quitApplication() { runtime_.quit(); }

void Device::reapBrowsers() {
  // With WNOHANG, waitpid returns 0 while the browser runs; its id once it has exited, or -1 on an
  // error, drops the entry.
  std::erase_if(browsers_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
