// The player's health: hits, the single death, the screen flash and the switched-off sphere.
#include "game/player/player_health.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/player_settings_asset.h"
#include "game/player/player_movement.h"
#include "support/engine_test.h"
#include "support/player_rig.h"

namespace {

using engine::SceneObject;

// Hits a PlayerHealth on a test rig and separates what changes at once from what waits for a
// frame. The constructor makes the HUD widgets first, because the callback given to makePlayer
// wires them and the settings into the component. TakeDamage lowers currentHealth immediately; the
// text, flash and sphere follow in the next frame, so frames() comes between a hit and those
// checks.
class PlayerHealthTest : public gwtest::EngineTest {
 protected:
  PlayerHealthTest() {
    settings.PlayerTemperoryHealth = 10;
    SceneObject& hud = SceneObject::create("Hud Canvas");
    text = &SceneObject::create("Health", &hud).addComponent<engine::Text>();
    slider = &SceneObject::create("HealthSlider", &hud).addComponent<engine::Slider>();
    // Spans the health values these tests produce, from -32 to 100, so the range does not cut off
    // a shown value.
    slider->minValue = -100;
    slider->maxValue = 100;
    flash = &SceneObject::create("DamageFlash", &hud).addComponent<engine::Image>();
    flash->color = engine::colors::clear;

    const gwtest::PlayerRig rig = gwtest::makePlayer([this](PlayerHealth& h) {
      h.startingHealth = &settings;
      h.HealthTextBox = text;
      h.healthSlider = slider;
      h.damageImage = flash;
    });
    player = rig.player;
    movement = rig.movement;
    sphere = rig.sphere;
    health = rig.health;
  }

  PlayerSettingsDataAssets settings;
  engine::Text* text = nullptr;
  engine::Slider* slider = nullptr;
  engine::Image* flash = nullptr;
  SceneObject* player = nullptr;
  PlayerMovement* movement = nullptr;
  engine::SphereCollider* sphere = nullptr;
  PlayerHealth* health = nullptr;
};

TEST_F(PlayerHealthTest, StartsWithTheSettingsHealthAndShowsIt) {
  EXPECT_EQ(health->currentHealth, 10);
  frames(1);
  EXPECT_EQ(text->text, "10");
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

// The hits land one per frame on a player with 10 health; health is the unclamped end value and
// deaths the number of death lines in the log.
struct HitsCase {
  std::vector<int> hits;
  int health;
  int deaths;
};

class PlayerHitsTest : public PlayerHealthTest, public ::testing::WithParamInterface<HitsCase> {};

TEST_P(PlayerHitsTest, HealthFallsWithoutClampAndThePlayerDiesOnce) {
  const HitsCase& c = GetParam();
  for (int amount : c.hits) {
    health->TakeDamage(amount);
    frames(1);
  }
  EXPECT_EQ(health->currentHealth, c.health);
  EXPECT_EQ(text->text, std::to_string(c.health));
  EXPECT_EQ(engine::log::count("player MARA GAYA"), c.deaths);
  EXPECT_EQ(health->isDead, c.deaths == 1);
  EXPECT_EQ(movement->enabled(), c.deaths == 0);
  // The sphere goes by health, movement by the death. They agree here because nobody is healed;
  // the revival test shows them apart.
  EXPECT_EQ(sphere->enabled(), c.health > 0);
}

// The third case runs 10 - 15 = -5, then -5 - 5 = -10; the fourth runs -2, -2, -32, where the hit
// of 0 lands on a player already dead.
INSTANTIATE_TEST_SUITE_P(Hits, PlayerHitsTest,
                         ::testing::Values(HitsCase{{10}, 0, 1},          // exactly to 0
                                           HitsCase{{4, 5}, 1, 0},        // alive at 1
                                           HitsCase{{15, 5}, -10, 1},     // below 0, hit again
                                           HitsCase{{12, 0, 30}, -32, 1}  // further down, no second death
                                           ));

TEST_F(PlayerHealthTest, SphereGoesOffOnTheFrameAfterTheKillingHit) {
  health->TakeDamage(10);
  EXPECT_TRUE(sphere->enabled());
  frames(1);
  EXPECT_FALSE(sphere->enabled());
}

// The second kill takes health from 100 to 0 and switches the sphere off again, but the death
// itself is not repeated: no second log line, and movement stays on.
TEST_F(PlayerHealthTest, RevivedPlayerKilledAgainDoesNotDieTwice) {
  health->TakeDamage(10);
  frames(1);
  // A second chance: 100 health, movement and sphere back.
  health->currentHealth += 100;
  movement->setEnabled(true);
  sphere->setEnabled(true);
  frames(1);
  EXPECT_TRUE(sphere->enabled());
  health->TakeDamage(100);
  frames(1);
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 1);
  EXPECT_TRUE(movement->enabled());
  EXPECT_FALSE(sphere->enabled());
}

TEST_F(PlayerHealthTest, FlashShowsOnceForSeveralHitsAndFades) {
  health->TakeDamage(1);
  health->TakeDamage(1);
  frames(1);
  EXPECT_EQ(flash->color, health->flashColour);
  EXPECT_FALSE(health->damaged);
  frames(1, 0.05f);
  // Moved a quarter of the way (5 x 0.05) towards transparent.
  EXPECT_NEAR(flash->color.a, 0.075f, 1e-5f);
  EXPECT_NEAR(flash->color.r, 0.75f, 1e-5f);
  // Each frame keeps three quarters of the alpha, so ten more leave 0.075 x 0.75^10, about 0.004.
  frames(10, 0.05f);
  EXPECT_LT(flash->color.a, 0.01f);
}

}  // namespace
