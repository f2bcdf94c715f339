// A process killed with SIGKILL while it saves progress in a loop leaves the preference store and
// every data-asset file readable, each holding either the values before or after a save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/persist/asset_json.h"
#include "engine/persist/preference_store.h"
#include "engine/persist/pso.h"
#include "persist_fixtures.h"

namespace {

using persisttest::GunAsset;

constexpr int kFiles = 3;

// Saves round after round until killed. Each round writes one number everywhere, so that every file
// shows whether it is whole: a gun whose label is not its damage was torn.
[[noreturn]] void saveForever(const std::filesystem::path& dir, int start, int readyFd) {
  engine::PreferenceStore store(dir / "preferences.sqlite3");
  GunAsset gun;
  for (int i = start; i < start + 1000000; ++i) {
    store.setInt("Coins", i);
    store.setInt("Gold", i);
    if (!store.save()) _exit(2);
    for (int f = 0; f < kFiles; ++f) {
      gun.Damage = i;
      gun.bar.label = std::to_string(i);
      gun.prices.assign(static_cast<size_t>(i % 50), i);
      const std::string json = engine::writeAssetJson(GunAsset::typeInfo(), &gun);
      if (!engine::writePsoFile(dir / ("Crash_" + std::to_string(f) + ".pso"), json).ok()) _exit(3);
    }
    if (i == start) {
      const char ready = 1;
      if (write(readyFd, &ready, 1) != 1) _exit(4);
    }
  }
  _exit(0);
}

using Crash = persisttest::ScratchFolder;

TEST_F(Crash, KilledWhileSavingLeavesOldOrNewValues) {
  std::mt19937 random(6);
  int saved = 0;  // the least every file must hold from now on
  for (int round = 0; round < 8; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      saveForever(dir, saved + 1, fds[1]);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1) << "the saving process died before its first round";
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped on its own: " << status;

    engine::PreferenceStore store(dir / "preferences.sqlite3");
    const int coins = store.getInt("Coins", -1);
    EXPECT_GT(coins, saved) << "round " << round;
    EXPECT_EQ(store.getInt("Gold", -1), coins) << "round " << round;
    for (int f = 0; f < kFiles; ++f) {
      const auto file = dir / ("Crash_" + std::to_string(f) + ".pso");
      const auto text = engine::readPsoFile(file);
      ASSERT_TRUE(text.ok()) << text.error();
      GunAsset gun;
      ASSERT_TRUE(engine::readAssetJson(GunAsset::typeInfo(), &gun, text.value()).ok()) << text.value();
      EXPECT_EQ(gun.bar.label, std::to_string(gun.Damage)) << file;
      EXPECT_EQ(gun.prices, std::vector<int>(static_cast<size_t>(gun.Damage % 50), gun.Damage)) << file;
      // Written after the store in each round, so never ahead of it, and never behind the last round.
      EXPECT_GE(gun.Damage, saved) << file;
      EXPECT_LE(gun.Damage, coins) << file;
    }
    saved = coins;
  }
}

}  // namespace
