/*
 * Exercises the device service: which addresses it opens, how it starts the browser, how it
 * records vibration and how it asks the runtime to quit. A small shell script takes the browser's
 * place through deviceSettings().browserCommand and leaves its arguments in a file. It runs in a
 * process of its own, so a test that expects it to start waits for that file, while a refused
 * address is recognised by the file's absence.
 */
#include "engine/packages/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;

// A stand-in browser that writes its arguments, one per line, to a file next to itself.
class DeviceTest : public gwtest::EngineTest {
 protected:
  DeviceTest() {
    // The process id keeps test processes that run side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("gw_device_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path browser = dir / "browser";
    // The script writes under a temporary name and then renames the file, so "browser.args"
    // appears only when complete and its existence is enough to start reading.
    std::ofstream(browser) << "#!/bin/sh\n"
                              "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args.tmp\"\n"
                              "mv \"$0.args.tmp\" \"$0.args\"\n";
    fs::permissions(browser, fs::perms::owner_all);
    engine::deviceSettings().browserCommand = browser.string();
  }
  ~DeviceTest() override {
    // The browser command outlives the fixture, so it is reset before the script it points to is
    // deleted.
    engine::deviceSettings() = engine::DeviceSettings{};
    fs::remove_all(dir);
  }

  // The stand-in's arguments, once it has run (waits for it, without judging how long it took).
  std::string browserArguments() {
    const fs::path args = dir / "browser.args";
    // Waits at most 1000 * 10 ms, about 10 s. If the file never appears, the stream does not open
    // and the result is an empty string.
    for (int i = 0; i < 1000 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  engine::Device& device = rt.service<engine::Device>();
  fs::path dir;
};

// The scheme is matched without regard to case, and something must follow the "//". A space, or a
// character before the scheme such as "-", makes the address invalid.
TEST_F(DeviceTest, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://gravewatch.example/privacy", true},
      {"HTTP://gravewatch.example", true},
      {"ftp://gravewatch.example/file", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://", false},
      {"https://gravewatch.example/a b", false},
      {"-https://gravewatch.example", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::isWebAddress(c.url), c.opened) << c.url;

  EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
  // The one line comes from openUrl; the isWebAddress calls above log nothing, even for addresses
  // they reject.
  EXPECT_EQ(engine::log::captured().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "browser.args")) << "a refused address starts nothing";
}

TEST_F(DeviceTest, HandsTheAddressToTheBrowserAsOneArgumentWithoutAShell) {
  const fs::path marker = dir / "marker";
  // Shell syntax that would create the marker: ${IFS} stands for the spaces an address cannot hold.
  const std::string url = "https://gravewatch.example/?q=$(touch${IFS}" + marker.string() + ")&a='1';`touch${IFS}" +
                          marker.string() + "`|x";
  ASSERT_TRUE(device.openUrl(url));
  // The script prints one argument per line, so the address followed by a single newline means it
  // arrived whole and alone. This call also waits for the script, so the marker is looked for only
  // after the browser has run.
  EXPECT_EQ(browserArguments(), url + "\n");
  EXPECT_FALSE(fs::exists(marker)) << "nothing in the address ran";
  EXPECT_TRUE(engine::log::captured().empty());
}

TEST_F(DeviceTest, AMissingBrowserIsAnErrorLine) {
  engine::deviceSettings().browserCommand = "gravewatch-test-no-such-browser";
  // A command that cannot be started is reported by openUrl's own return value, not only in the
  // log.
  EXPECT_FALSE(device.openUrl("https://gravewatch.example/privacy"));
  ASSERT_EQ(engine::log::captured().size(), 1u);
  EXPECT_EQ(engine::log::captured()[0].level, engine::log::Level::Error);
  EXPECT_NE(engine::log::captured()[0].text.find("gravewatch-test-no-such-browser"), std::string::npos);
}

TEST_F(DeviceTest, VibrationIsRecordedAndPassedToTheRumbleHook) {
  device.vibrate(50);
  EXPECT_EQ(device.vibrationCount(), 1);
  int rumbled = 0;
  // The first vibration came before the hook was set, so it is counted but not passed on: 3
  // vibrations in all, 50 + 30 = 80 ms in the hook.
  device.setRumbleHook([&rumbled](int ms) { rumbled += ms; });
  device.vibrate(50);
  device.vibrate(30);
  EXPECT_EQ(device.vibrationCount(), 3);
  EXPECT_EQ(device.lastVibrationMilliseconds(), 30);
  EXPECT_EQ(rumbled, 80);
}

TEST_F(DeviceTest, QuitAsksTheRuntimeToQuit) {
  EXPECT_FALSE(rt.quitRequested());
  engine::device().quitApplication();
  EXPECT_TRUE(rt.quitRequested());
}

}  // namespace
