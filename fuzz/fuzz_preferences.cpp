// The preference store's file: whatever bytes the file holds, opening the store either reads it or
// sets it aside and starts a new one, and saves then work; or it keeps a store it cannot write
// exactly as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/persist/preference_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir = [] {
    engine::log::setEcho(false);
    auto d = std::filesystem::temp_directory_path() / ("gw-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  static const bool cleanup = (std::atexit([] { std::filesystem::remove_all(dir); }), true);
  (void)cleanup;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto file = dir / "preferences.sqlite3";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bool saved = false;
  {
    engine::PreferenceStore store(file);
    const int coins = store.getInt("Coins", -1);
    store.getString("Gold");
    store.setInt("Coins", coins + 1);
    saved = store.save();
  }
  if (saved) {
    engine::PreferenceStore reopened(file);
    if (!reopened.hasKey("Coins")) __builtin_trap();  // the save above reached the disk
  } else {
    // A store that cannot be written is kept exactly as it was.
    std::ifstream kept(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()};
    if (bytes != std::string_view(reinterpret_cast<const char*>(data), size)) __builtin_trap();
  }
  return 0;
}
