#include "bench/horde_level.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/math/random.h"
#include "engine/nav/nav_world.h"
#include "engine/persist/files.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/player/player_health.h"
#include "game/weapons/gun_des_scriptable_object.h"

namespace bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::ContentLibrary& gameContent() {
  if (std::getenv("GW_CONTENT_DIR")) return engine::content();
  return engine::openContent(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

}  // namespace

bool startHordeLevel(engine::Runtime& rt, benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  state.counters["zombies"] = static_cast<double>(n);
  registerAllTypes();
  engine::log::setEcho(false);
  engine::statics::resetAll();
  engine::setDataFolder(std::filesystem::temp_directory_path() / "gravewatch_horde_bench");
  engine::ContentLibrary& library = gameContent();
  std::vector<std::string> errors;
  engine::Template* zombie = library.findTemplate("Zombie", errors);
  // A reserve that outlasts every run: the rifle keeps firing, reloading now and then.
  if (auto* rifle = dynamic_cast<gunDesScriptableObject*>(library.findAsset("Assult", errors))) {
    rifle->AmmoReserve = 100000000;
  }

  engine::random::seed(1);
  auto& input = rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  if (!zombie || !rt.service<engine::SceneManager>().loadScene("Level1") || !rt.service<engine::NavWorld>().hasMesh()) {
    state.SkipWithError("Level1, its navigation mesh or the zombie template is missing");
    return false;
  }
  engine::findObject("GameMaster")->getComponent<WaveSpawner>()->setEnabled(false);
  engine::findObjectOfType<PlayerHealth>()->currentHealth = 1 << 30;

  // The horde, on a grid over the arena away from the player.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  std::vector<EnemyHealth*> horde;
  for (int i = 0; i < n; ++i) {
    const float x = -18 + 36.0f * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
    const float z = -4 + 22.0f * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
    engine::SceneObject& z0 = engine::instantiate(*zombie, {x, 0, z}, engine::Quat(1, 0, 0, 0));
    horde.push_back(z0.getComponent<EnemyHealth>());
  }
  // Fire held for the whole run, the view tilted down a little towards the zombies' chests.
  input.device().action1.value = 1;
  engine::findObject("Player")->findChild("CameraHolder")->transform().setLocalEulerAngles({6, 0, 0});
  for (int i = 0; i < 90; ++i) rt.frame(kDt);  // past the zombies' reset on activation
  for (EnemyHealth* h : horde) h->SetHealth(1e6f);
  for (int i = 0; i < 30; ++i) rt.frame(kDt);
  return true;
}

}  // namespace bench
