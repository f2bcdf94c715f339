#include "bench/horde_level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "engine/nav/nav_settings.h"
#include "engine/nav/nav_world.h"
#include "engine/persist/files.h"
#include "game/enemies/health/enemy_health.h"
#include "game/enemies/waves/wave_spawner.h"
#include "game/game_types.h"
#include "game/player/player_health.h"
#include "game/weapons/gun_description_asset.h"

namespace bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
// Zombies per arena tile, and the tile's pitch (Level1's floor is 40 x 40).
constexpr int kPerTile = 1000;
constexpr float kTile = 40;

engine::ContentLibrary& gameContent() {
  if (std::getenv("GW_CONTENT_DIR")) return engine::content();
  return engine::openContent(std::filesystem::path(__FILE__).parent_path().parent_path() / "content");
}

// Where the arena tiles lie: `columns` x `rows`, Level1's own tile in the middle of the first row.
struct TileGrid {
  int columns = 1, rows = 1;
  explicit TileGrid(int tiles) {
    for (int r = 1; r * r <= tiles; ++r)
      if (tiles % r == 0) rows = r;
    columns = tiles / rows;
  }
  int count() const { return columns * rows; }
  int home() const { return (columns - 1) / 2; }
  // From Level1's tile to `tile`.
  engine::Vec3 offset(int tile) const {
    return {kTile * static_cast<float>(tile % columns - home()), 0, kTile * static_cast<float>(tile / columns)};
  }
};

// Repeats Level1's arena over the grid: floor and cover in every tile, walls only round the outside.
void growArena(const TileGrid& grid) {
  engine::SceneObject* arena = engine::findObject("Arena");
  std::vector<engine::SceneObject*> parts;
  for (size_t i = 0; i < arena->childCount(); ++i) parts.push_back(arena->child(i));
  for (int tile = 0; tile < grid.count(); ++tile) {
    const int column = tile % grid.columns, row = tile / grid.columns;
    const engine::Vec3 offset = grid.offset(tile);
    for (engine::SceneObject* part : parts) {
      const std::string& name = part->name();
      const bool outside = (name == "NorthWall" && row == grid.rows - 1) || (name == "SouthWall" && row == 0) ||
                           (name == "EastWall" && column == grid.columns - 1) || (name == "WestWall" && column == 0);
      const bool wall = name.find("Wall") != std::string::npos;
      if (tile == grid.home()) {
        if (wall && !outside) part->setActive(false);
      } else if (!wall || outside) {
        engine::instantiate(*part, part->transform().position() + offset, part->transform().rotation(), arena);
      }
    }
  }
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
  if (auto* rifle = dynamic_cast<gunDesDataAsset*>(library.findAsset("Assult", errors))) {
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

  const TileGrid grid(std::max(1, n / kPerTile));
  if (grid.count() > 1) {
    growArena(grid);
    engine::navSettings().maxAgents = std::max(engine::navSettings().maxAgents, n + 64);
    if (!rt.service<engine::NavWorld>().buildNavMesh()) {
      state.SkipWithError("the grown arena has no navigation mesh");
      return false;
    }
  }

  // The horde, on a grid over each tile away from the player.
  std::vector<EnemyHealth*> horde;
  for (int tile = 0; tile < grid.count(); ++tile) {
    const int count = n / grid.count() + (tile < n % grid.count() ? 1 : 0);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const engine::Vec3 offset = grid.offset(tile);
    for (int i = 0; i < count; ++i) {
      const float x = -18 + 36.0f * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side);
      const float z = -4 + 22.0f * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side);
      engine::SceneObject& z0 = engine::instantiate(*zombie, offset + engine::Vec3(x, 0, z), engine::Quat(1, 0, 0, 0));
      horde.push_back(z0.getComponent<EnemyHealth>());
    }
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
