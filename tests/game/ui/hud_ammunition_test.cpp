// The HUD's ammunition counters: the weapon in hand writes its clip and reserve into every gun's one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/statics.h"
#include "engine/ui/text.h"
#include "game/game_types.h"
#include "game/ui/ui_manager.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

// Gives a UIManager one text per gun and checks that a single bulletCount call writes the same
// clip/reserve string into all of them; the constructor resets the statics because the manager is
// also reached through a static Instance().
class HudAmmunition : public gwtest::EngineTest {
 protected:
  HudAmmunition() {
    registerAllTypes();
    engine::statics::resetAll();
  }
};

TEST_F(HudAmmunition, EveryGunsCounterShowsClipAndReserve) {
  SceneObject& hud = SceneObject::create("Hud Canvas");
  auto& ui = hud.addComponent<UIManager>();
  // Addresses of the manager's own references, so that filling them in the loop wires the manager
  // itself.
  std::vector<engine::Ref<engine::Text>*> counters = {&ui.pistol,  &ui.AssultRifile, &ui.MachineGun,   &ui.shotGun,
                                                      &ui.missile, &ui.sniper,       &ui.subMachineGun};
  for (size_t i = 0; i < counters.size(); ++i)
    *counters[i] = &SceneObject::create("Counter" + std::to_string(i), &hud).addComponent<engine::Text>();
  ASSERT_EQ(UIManager::Instance(), &ui);
  ui.bulletCount(30, 120);
  for (auto* counter : counters) EXPECT_EQ((*counter)->text, "30/120");
  // An empty gun still reads 0/0 and not a blank.
  ui.bulletCount(0, 0);
  for (auto* counter : counters) EXPECT_EQ((*counter)->text, "0/0");
}

}  // namespace
