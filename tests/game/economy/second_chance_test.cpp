// The second chance on the death panel: a stored chance or a rewarded video revives the dead player
// with 100 more health, gives the movement back at once and the sphere collider 4 s later, stops the
// game-over countdown, and takes one stored chance either way.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/packages/ad_service.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/player_settings_asset.h"
#include "game/economy/ad_manager.h"
#include "game/economy/economy_test.h"
#include "game/economy/second_chance_button.h"
#include "game/level/game_manager.h"
#include "game/player/player_health.h"
#include "game/player/player_movement.h"
#include "support/player_rig.h"

namespace {

using engine::SceneObject;

// Kills a player in a small level and brings him back, by a stored chance or by a video, checking
// health, movement, collider, countdown and remaining chances along the way. The fixture wires the
// ad manager, player, death panel and game manager together; a test then calls start for the first
// frame and die for the death. The stored chance acts within the call, while the video needs
// further frames and passes through launchSavePlayerCode. Times are counted in steps of 0.02 s.
constexpr float kDt = 1.0f / 50.0f;

// A level's player, its game manager with the death panel and countdown, the HUD's second chance and
// the start-up scene's ad manager.
class SecondChanceTest : public gwtest::EconomyTest {
 protected:
  SecondChanceTest() {
    // The ad settings are shared by the whole process, so they are put back here and again in the
    // destructor; one test changes the fill rate.
    engine::adSettings() = {};
    SceneObject& ads = SceneObject::create("AdManager");
    ads.addComponent<AdManager>();

    const gwtest::PlayerRig rig = gwtest::makePlayer([](PlayerHealth& h) { h.currentHealth = 100; });
    movement = rig.movement;
    sphere = rig.sphere;
    health = rig.health;

    SceneObject& hud = SceneObject::create("Hud Canvas");
    deadPanel = &SceneObject::create("GameOverPanel", &hud);
    deadPanel->setActive(false);
    countdown = &SceneObject::create("Countdown", deadPanel).addComponent<engine::Text>();
    stored = &SceneObject::create("UseStoredChance", deadPanel).addComponent<engine::Button>();
    video = &SceneObject::create("WatchVideo", deadPanel).addComponent<engine::Button>();
    chance = &hud.addComponent<secondChanceButton>();
    chance->playerobject = &settings;
    chance->player = health;
    chance->button = stored;
    chance->secondChanceWatchVideo = video;
    chance->playerDeadPannel = deadPanel;

    manager = &SceneObject::create("GameMaster").addComponent<GameManager>();
    manager->gameOverUI = deadPanel;
    manager->uiText = countdown;
    manager->maintimer = 5;
  }

  // The level's first frame, with `storedChances` second chances bought.
  void start(int storedChances) {
    // Set before the frame runs, so the buttons already follow this number when the test looks at
    // them.
    settings.SecondChance = storedChances;
    frames(1, kDt);
  }
  ~SecondChanceTest() override { engine::adSettings() = {}; }

  void die() {
    // Damage equal to the health left brings it to exactly 0. The two frames after it let the
    // death reach the panel.
    health->TakeDamage(health->currentHealth);
    frames(2, kDt);
  }

  // A plain member and not a named asset, so each test has its own; the button component holds
  // only its address.
  PlayerSettingsDataAssets settings;
  PlayerMovement* movement = nullptr;
  engine::SphereCollider* sphere = nullptr;
  PlayerHealth* health = nullptr;
  SceneObject* deadPanel = nullptr;
  engine::Text* countdown = nullptr;
  engine::Button* stored = nullptr;
  engine::Button* video = nullptr;
  secondChanceButton* chance = nullptr;
  GameManager* manager = nullptr;
};

struct Route {
  const char* name;
  bool byVideo;
  int storedBefore;
  // One less than before on both routes, so a video watched with no chance left ends at -1.
  int storedAfter;
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class RevivalTest : public SecondChanceTest, public ::testing::WithParamInterface<Route> {};

TEST_P(RevivalTest, RevivesWithAShieldAndStopsTheCountdown) {
  const Route& r = GetParam();
  start(r.storedBefore);
  die();
  ASSERT_TRUE(deadPanel->activeSelf());
  EXPECT_FALSE(movement->enabled());
  EXPECT_FALSE(sphere->enabled());
  // Lets the countdown run for a second first, so that a stopped timer can be told from one that
  // was set back to its start.
  runFor(1, kDt);
  if (r.byVideo) {
    chance->watchVideo();
    EXPECT_FALSE(video->interactable) << "pressed";
    frames(1, kDt);
    EXPECT_TRUE(secondChanceButton::launchSavePlayerCode) << "the video paid";
    // The reward only raises the flag in this frame; the health is still 0 until the next one.
    EXPECT_EQ(health->currentHealth, 0) << "revived on the frame after";
    frames(1, kDt);
    EXPECT_FALSE(secondChanceButton::launchSavePlayerCode);
  } else {
    // No frame is run on this route, so the checks below show that the revival happens inside the
    // call.
    chance->secondchanceButton();
  }
  const float timerAtRevival = manager->timer;
  EXPECT_FALSE(deadPanel->activeSelf());
  EXPECT_TRUE(chance->closepannel);
  EXPECT_EQ(health->currentHealth, 100);
  EXPECT_TRUE(movement->enabled());
  EXPECT_EQ(settings.SecondChance, r.storedAfter);
  frames(1, kDt);
  // Zero and -1 both disable the button; the route that starts with two chances keeps it enabled.
  EXPECT_EQ(stored->interactable, r.storedAfter > 0);

  // With the frame above this makes 3.92 s, just short of the 4 s. The 0.2 s further down bring it
  // to 4.12 s, when the collider must be back.
  runFor(3.9f, kDt);
  EXPECT_FALSE(sphere->enabled()) << "the shield holds 4 s";
  EXPECT_FLOAT_EQ(manager->timer, timerAtRevival) << "the countdown stopped";
  runFor(0.2f, kDt);
  EXPECT_TRUE(sphere->enabled());

  // Killed again: the player stops again and the countdown goes on from where it stopped.
  die();
  EXPECT_FALSE(movement->enabled());
  // One line for each death; a player whose death was not rearmed by the revival would leave the
  // count at 1.
  EXPECT_EQ(engine::log::count("player MARA GAYA"), 2);
  EXPECT_TRUE(deadPanel->activeSelf());
  // die runs two frames, in which the countdown may already have moved by up to 0.04 s.
  EXPECT_NEAR(manager->timer, timerAtRevival, 2 * kDt);
  runFor(0.5f, kDt);
  EXPECT_NEAR(manager->timer, timerAtRevival - 0.5f, 3 * kDt);
}

INSTANTIATE_TEST_SUITE_P(Routes, RevivalTest,
                         ::testing::Values(Route{"StoredChance", false, 1, 0}, Route{"StoredChanceOfTwo", false, 2, 1},
                                           Route{"VideoWithChancesLeft", true, 2, 1},
                                           Route{"VideoWithNoneLeft", true, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondChanceTest, TheButtonsFollowTheStoredChancesAndTheVideo) {
  start(0);
  EXPECT_FALSE(stored->interactable) << "no chance left";
  EXPECT_TRUE(video->interactable) << "a video is ready";

  // No ad can be filled now, and the new request makes the manager ask again, so no video is
  // ready.
  engine::adSettings().fillRate = 0;
  AdManager::Instance()->RequestRewardBasedVideo();
  frames(1, kDt);
  EXPECT_FALSE(video->interactable);

  engine::destroyImmediate(AdManager::Instance()->object());
  // Videos could be filled again, so the missing manager alone keeps the button disabled.
  engine::adSettings().fillRate = 1;
  frames(1, kDt);
  EXPECT_FALSE(video->interactable) << "no videos without the ad manager";
  die();
  chance->watchVideo();
  frames(3, kDt);
  EXPECT_TRUE(deadPanel->activeSelf()) << "nothing revives";
  // Still 0 and not -1: a press that cannot show a video takes no chance.
  EXPECT_EQ(settings.SecondChance, 0);
}

}  // namespace
