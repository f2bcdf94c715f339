#include "app/bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/hud_reading.h"
#include "app/walkthrough.h"
#include "engine/ui/button.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/ui_fixture.h"

namespace {

using engine::Vec3;

app::BotView viewWith(std::vector<app::BotView::Enemy> enemies) {
  app::BotView v;
  v.hasEye = true;
  v.eye = {0, 1.6f, 0};
  v.feet = {0, 0, 0};
  v.forward = {0, 0, 1};
  v.right = {1, 0, 0};
  v.enemies = std::move(enemies);
  v.clip = 30;
  v.reserve = 120;
  return v;
}

// The decisions without the player's limits (tested on their own below): it acts on the first frame.
app::BotSettings instant() {
  app::BotSettings s;
  s.limits = app::PlayerLimits::none();
  return s;
}

app::BotView::Enemy enemyAt(Vec3 p, bool visible = true) {
  return {p, std::sqrt((p.x) * (p.x) + (p.y - 1.6f) * (p.y - 1.6f) + p.z * p.z), visible};
}

TEST(AutoplayBot, TurnsTowardsTheNearestEnemyInSight) {
  const struct {
    const char* what;
    std::vector<app::BotView::Enemy> enemies;
    int yawSign, pitchSign;
  } cases[] = {
      {"right", {enemyAt({5, 1.6f, 8})}, 1, 0},
      {"left", {enemyAt({-5, 1.6f, 8})}, -1, 0},
      {"behind, to the left", {enemyAt({-1, 1.6f, -8})}, -1, 0},
      {"above", {enemyAt({0, 6, 8})}, 0, 1},
      {"below", {enemyAt({0, -2, 8})}, 0, -1},
      // A nearer enemy behind cover loses to one in sight.
      {"the visible one", {enemyAt({-3, 1.6f, 5}, false), enemyAt({8, 1.6f, 12})}, 1, 0},
      {"the nearer of two", {enemyAt({9, 1.6f, 9}), enemyAt({-2, 1.6f, 6})}, -1, 0},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot(instant());
    const engine::InputFrame f = bot.decide(viewWith(c.enemies), 1.0f / 60);
    const auto sign = [](float v) { return v > 0.01f ? 1 : v < -0.01f ? -1 : 0; };
    EXPECT_EQ(sign(f.device.rightStick.x), c.yawSign) << c.what;
    EXPECT_EQ(sign(f.device.rightStick.y), c.pitchSign) << c.what;
  }
}

// Hurt while no enemy in sight is near enough to have struck, the bot turns round and steps away; an
// enemy in sight at arm's length is the one that struck, and stays the target.
TEST(AutoplayBot, TurnsRoundWhenHurtByAnEnemyItCannotSee) {
  const struct {
    const char* what;
    std::vector<app::BotView::Enemy> enemies;
    int healthAfter;
    int turn;  // half a second after the blow: -1 left, 0 none, 1 right
    bool stepsForward;
  } cases[] = {
      {"hurt, nothing in sight", {}, 90, 1, true},
      {"hurt, one in sight far off on the left", {enemyAt({-8, 1.6f, 8})}, 90, 1, true},
      {"hurt by the one in front", {enemyAt({0, 1.6f, 2})}, 90, 0, false},
      {"not hurt, one in sight far off on the left", {enemyAt({-8, 1.6f, 8})}, 100, -1, false},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot(instant());
    app::BotView v = viewWith(c.enemies);
    v.health = 100;
    bot.decide(v, 1.0f / 60);
    v.health = c.healthAfter;
    engine::InputFrame f;
    for (int i = 0; i < 30; ++i) f = bot.decide(v, 1.0f / 60);
    const float x = f.device.rightStick.x;
    EXPECT_EQ(x > 0.05f ? 1 : x < -0.05f ? -1 : 0, c.turn) << c.what;
    EXPECT_EQ(f.device.direction.y > 0.5f, c.stepsForward) << c.what;
  }
}

TEST(AutoplayBot, StaysOnItsTargetWhileAnotherIsAboutAsNear) {
  // Two enemies on either side, the nearer of them changing every frame by a few centimetres: the bot
  // keeps turning to the one it chose first, until one comes clearly nearer.
  app::AutoplayBot bot(instant());
  std::vector<int> turns;
  for (int i = 0; i < 12; ++i) {
    const float d = i % 2 ? 0.05f : -0.05f;
    std::vector<app::BotView::Enemy> enemies = {enemyAt({-3 + d, 1.6f, 2}), enemyAt({3 + d, 1.6f, 2})};
    if (i >= 10) enemies.push_back(enemyAt({-0.5f, 1.6f, 0.3f}));  // this one is 3 m nearer
    const float stick = bot.decide(viewWith(enemies), 1.0f / 60).device.rightStick.x;
    turns.push_back(stick > 0 ? 1 : -1);
  }
  EXPECT_EQ(turns, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, -1, -1}));
}

TEST(AutoplayBot, FiresOnTargetReloadsWhenEmpty) {
  const struct {
    const char* what;
    Vec3 enemy;
    bool underCrosshair;
    int clip, reserve;
    bool fire, reload;
  } cases[] = {
      {"dead ahead", {0, 1.6f, 10}, true, 30, 120, true, false},
      {"nearly ahead", {0.1f, 1.6f, 10}, false, 30, 120, true, false},
      {"off to the side", {6, 1.6f, 10}, false, 30, 120, false, false},
      {"empty magazine", {6, 1.6f, 10}, false, 0, 120, true, true},
      {"nothing left at all", {0, 1.6f, 10}, true, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot(instant());
    app::BotView v = viewWith({enemyAt(c.enemy)});
    v.enemyUnderCrosshair = c.underCrosshair;
    v.clip = c.clip;
    v.reserve = c.reserve;
    const engine::InputFrame f = bot.decide(v, 1.0f / 60);
    EXPECT_EQ(f.device.action1.value > 0.5f, c.fire) << c.what;
    EXPECT_EQ(f.device.action2.value > 0.5f, c.reload) << c.what;
  }
}

TEST(AutoplayBot, KeepsItsDistance) {
  const struct {
    float distance;
    int move;  // -1 back away, 0 hold, 1 walk on
  } cases[] = {{2, -1}, {4.4f, -1}, {8, 0}, {15, 0}, {25, 1}};
  for (const auto& c : cases) {
    app::AutoplayBot bot(instant());
    const engine::InputFrame f = bot.decide(viewWith({enemyAt({0, 1.6f, c.distance})}), 1.0f / 60);
    const float y = f.device.direction.y;
    EXPECT_EQ(y > 0.5f ? 1 : y < -0.5f ? -1 : 0, c.move) << c.distance;
  }
}

TEST(AutoplayBot, FetchesAmmunitionWhenLow) {
  app::AutoplayBot bot;
  app::BotView v = viewWith({enemyAt({0, 1.6f, 30}, false)});
  v.reserve = 10;
  v.ammoPickups = {{-10, 0, 1}, {12, 0, 12}};
  const engine::InputFrame f = bot.decide(v, 1.0f / 60);
  EXPECT_LT(f.device.rightStick.x, 0) << "turns towards the nearer pickup on the left";
  EXPECT_EQ(f.device.direction.y, 0) << "does not walk while facing away from it";

  v.forward = {-1, 0, 0.1f};
  v.right = {0.1f, 0, 1};
  const engine::InputFrame g = bot.decide(v, 1.0f / 60);
  EXPECT_GT(g.device.direction.y, 0.5f) << "walks to it once facing it";
}

TEST(AutoplayBot, PressesAButtonOnceNothingIsLeftToFight) {
  app::AutoplayBot bot;
  app::BotView v = viewWith({});
  v.buttons = {{"Settings", {100, 100}}, {"Play", {640, 200}}};
  EXPECT_EQ(bot.decide(v, 2.0f).mouseButtons, 0u) << "looks at a new screen before pressing";
  const engine::InputFrame down = bot.decide(v, 1.0f);
  EXPECT_EQ(down.mouseButtons, 1u);
  EXPECT_EQ(down.mousePosition, engine::Vec2(640, 200));
  const engine::InputFrame up = bot.decide(v, 1.0f / 60);
  EXPECT_EQ(up.mouseButtons, 0u);
  EXPECT_EQ(up.mousePosition, engine::Vec2(640, 200)) << "lets go where it pressed";
  EXPECT_EQ(bot.decide(v, 1.0f / 60).mouseButtons, 0u) << "waits before pressing again";

  app::BotView panel = viewWith({});
  panel.buttons = {{"Close", {640, 100}}};
  EXPECT_EQ(bot.decide(panel, 2.0f).mouseButtons, 0u) << "a panel that opens is a new screen";
  EXPECT_EQ(bot.decide(panel, 1.0f).mousePosition, engine::Vec2(640, 100));

  app::BotView fight = viewWith({enemyAt({0, 1.6f, 10})});
  fight.buttons = v.buttons;
  EXPECT_EQ(bot.decide(fight, 2.0f).mouseButtons, 0u) << "no buttons while enemies are about";
}

// The menu after a level: the weapon page, tab by tab until a gun on sale costs less than the coins,
// Buy, back to the main page, and on to the next level.
TEST(AutoplayBot, BuysTheFirstGunItCanAffordThenGoesOn) {
  using Button = app::BotView::Button;
  const Button weapons{"Weapons", {640, 170}, {"Weapons"}}, level{"Level 1", {340, 360}, {"Level 1"}},
      back{"Back", {130, 65}, {"Back"}};
  const char* tabs[] = {"Pistol", "Machine Gun", "Assault Rifle", "Shotgun", "Sniper", "SMG", "Launcher"};
  const char* prices[] = {nullptr, "20000", "13000", "15000", "25000", "35000", "100000"};  // the pistol is owned
  struct Shown {
    bool menu;  // the main page, else the weapon page
    int card;   // the card on the weapon page
  } shown{true, 0};
  app::AutoplayBot bot;
  std::vector<std::string> pressed;
  for (int step = 0; step < 60 && (pressed.empty() || pressed.back() != "Level 1"); ++step) {
    app::BotView v = viewWith({});
    v.clip.reset();
    v.coins = 14300;
    if (shown.menu) {
      v.buttons = {weapons, level};
    } else {
      for (int i = 0; i < 7; ++i) v.buttons.push_back(Button{tabs[i], {100.0f + 180 * i, 585}, {tabs[i]}});
      if (prices[shown.card]) v.buttons.push_back(Button{"Buy", {880, 370}, {"Buy", prices[shown.card]}});
      v.buttons.push_back(back);
    }
    const engine::InputFrame f = bot.decide(v, 1.0f);  // a new screen is looked at for a while first
    bot.decide(v, 1.0f / 60);                          // lets go
    if (f.mouseButtons != 1) continue;
    auto it =
        std::find_if(v.buttons.begin(), v.buttons.end(), [&](const Button& b) { return b.centre == f.mousePosition; });
    ASSERT_NE(it, v.buttons.end());
    pressed.push_back(it->label);
    if (it->label == "Weapons") shown = {false, 0};
    if (it->label == "Back") shown = {true, 0};
    for (int i = 0; i < 7; ++i)
      if (it->label == tabs[i]) shown.card = i;
  }
  EXPECT_EQ(pressed,
            (std::vector<std::string>{"Weapons", "Pistol", "Machine Gun", "Assault Rifle", "Buy", "Back", "Level 1"}));
  EXPECT_TRUE(bot.doneShopping());
  app::BotView menu = viewWith({});
  menu.clip.reset();
  menu.coins = 1300;
  menu.buttons = {weapons, level};
  EXPECT_EQ(bot.decide(menu, 1.0f).mousePosition, level.centre) << "shops once per visit to the menu";
}

TEST(AutoplayBot, WithNoCoinsItGoesStraightOn) {
  app::AutoplayBot bot;
  app::BotView v = viewWith({});
  v.clip.reset();
  v.coins = 0;
  v.buttons = {{"Weapons", {640, 170}, {"Weapons"}}, {"Level 1", {340, 360}, {"Level 1"}}};
  engine::InputFrame f;
  for (int i = 0; i < 5 && f.mouseButtons == 0; ++i) f = bot.decide(v, 1.0f);
  EXPECT_EQ(f.mousePosition, engine::Vec2(340, 360));
  EXPECT_TRUE(bot.doneShopping());
}

TEST(AutoplayBot, LearnsHowFastTheViewTurns) {
  // The view answers the stick at 2 degrees per unit per frame; the bot's first guess is 3.
  app::AutoplayBot bot;
  float yaw = 0;  // degrees, positive to the right
  for (int i = 0; i < 120; ++i) {
    app::BotView v = viewWith({enemyAt({20, 1.6f, 1})});
    const float r = yaw / 57.29578f;
    v.forward = {std::sin(r), 0, std::cos(r)};
    v.right = {std::cos(r), 0, -std::sin(r)};
    const engine::InputFrame f = bot.decide(v, 1.0f / 60);
    yaw += 2.0f * f.device.rightStick.x;
  }
  EXPECT_NEAR(bot.turnRate(), 2.0f, 0.2f);
  EXPECT_NEAR(yaw, std::atan2(20.0f, 1.0f) * 57.29578f, 2.0f) << "and ends up facing the enemy";
}

// From the main page the bot plays the level after the last one it has won in this run. The menu
// shows the reward panel after a level won or lost; a level whose game-over panel showed was lost and
// is played again.
TEST(AutoplayBot, PlaysTheLevelAfterTheLastOneWon) {
  const struct {
    const char* what;
    // Scenes; "reward" for the menu showing the reward panel; "died" and "complete" for the last level
    // showing its game-over or its level-complete panel.
    std::vector<const char*> seen;
    const char* presses;
  } cases[] = {
      {"at first", {}, "Level 1"},
      {"after a win", {"Level1", "reward"}, "Level 2"},
      {"after a loss without a reward", {"Level1", "reward", "Level2", "MainMenuCurrent"}, "Level 2"},
      {"after a loss with its reward", {"Level1", "died", "reward"}, "Level 1"},
      {"after a loss of a later level", {"Level1", "reward", "Level2", "died", "reward"}, "Level 2"},
      {"after a loss, then a win of the same level", {"Level1", "died", "reward", "Level1", "reward"}, "Level 2"},
      {"after the last wave fell as the player died", {"Level1", "died", "complete", "reward"}, "Level 2"},
      {"after a replay of an earlier level", {"Level1", "reward", "Level2", "reward", "Level1", "reward"}, "Level 3"},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot;
    std::string level;
    for (const char* scene : c.seen) {
      const std::string seen = scene;
      app::BotView v = viewWith({});
      v.clip.reset();
      v.scene = seen == "reward" ? "MainMenuCurrent" : seen == "died" || seen == "complete" ? level : seen;
      if (seen == "reward") v.texts = {"Score        14000", "Total Coin   14300"};
      if (seen == "died") v.texts = {"You died", "5.00", "Menu"};
      if (seen == "complete") v.texts = {"You died", "Level complete"};
      if (v.scene.rfind("Level", 0) == 0) level = v.scene;
      bot.decide(v, 1.0f / 60);
    }
    app::BotView menu = viewWith({});
    menu.clip.reset();
    menu.scene = "MainMenuCurrent";
    menu.coins = 0;
    for (int i = 1; i <= 6; ++i) {
      const std::string label = "Level " + std::to_string(i);
      menu.buttons.push_back({label, {100.0f * i, 360}, {label}});
    }
    engine::InputFrame f;
    for (int i = 0; i < 5 && f.mouseButtons == 0; ++i) f = bot.decide(menu, 1.0f);
    const std::string label = c.presses;
    EXPECT_EQ(f.mousePosition, engine::Vec2(100.0f * (label.back() - '0'), 360)) << c.what;
  }
}

app::WalkthroughStep stepAt(Vec3 p, const char* press = "", bool hold = false) {
  app::WalkthroughStep s;
  s.position = p;
  s.press = press;
  s.hold = hold;
  return s;
}

// With no enemy in sight or in mind, the bot looks round for one after a moment, unless the route
// leads on; an enemy lost from sight is turned to where it was last seen until it is forgotten.
TEST(AutoplayBot, LooksRoundForEnemiesItCannotSee) {
  const struct {
    const char* what;
    bool route;           // a place to walk to, straight ahead
    bool lostOnTheLeft;   // an enemy seen on the left at first, then hidden
    std::vector<int> at;  // the turn each half second from 0.25 s on: -1 left, 0 none, 1 right
  } cases[] = {
      {"nothing in sight", false, false, {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"walking the route", true, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"an enemy lost from sight", false, true, {-1, -1, -1, -1, -1, -1, 0, 0, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot(instant());
    if (c.route) bot.followRoute({stepAt({0, 0, 50})});
    std::vector<int> turns;
    for (int i = 0; i < 360; ++i) {
      app::BotView v = viewWith({});
      // Seen for a moment, then behind cover; the view does not move (the bot keeps turning).
      if (c.lostOnTheLeft && i < 6) v.enemies = {{{-6, 1.6f, 6}, 8.5f, true, 1.8f, 3}};
      const float x = bot.decide(v, 1.0f / 60).device.rightStick.x;
      if (i % 30 == 15) turns.push_back(x > 0.01f ? 1 : x < -0.01f ? -1 : 0);
    }
    EXPECT_EQ(turns, c.at) << c.what;
  }
}

// Long after an enemy went out of sight and out of mind, with no route to follow, the bot walks to
// where it last saw it; once there, it stops.
TEST(AutoplayBot, WalksToWhereItLastSawAnEnemy) {
  app::AutoplayBot bot(instant());
  const Vec3 seenAt{0, 1.6f, 8};
  for (int i = 0; i < 6; ++i) bot.decide(viewWith({{seenAt, 8, true, 1.8f, 3}}), 1.0f / 60);
  const auto walking = [&](Vec3 feet) {
    app::BotView v = viewWith({});
    v.feet = feet;
    v.eye = feet + Vec3{0, 1.6f, 0};
    return bot.decide(v, 1.0f / 60).device.direction.y > 0.5f;
  };
  for (int i = 0; i < 60 * 3.2; ++i) walking({0, 0, 0});  // towards it while it is in mind
  bool walked = false;
  for (int i = 0; i < 60 * 5.6; ++i) walked = walking({0, 0, 0}) || walked;
  EXPECT_FALSE(walked) << "not while it looks round for a while";
  for (int i = 0; i < 60 * 0.6; ++i) walked = walking({0, 0, 0}) || walked;
  EXPECT_TRUE(walked);
  walking({0, 0, 7.5f});
  EXPECT_FALSE(walking({0, 0, 7.5f})) << "there";
}

// At the end of its route with nothing found for long, the bot walks the route back to its first
// place and on again, to find the enemies left; until then it stays and looks round.
TEST(AutoplayBot, WalksItsRouteBackAndForthToFindTheEnemiesLeft) {
  app::AutoplayBot bot(instant());
  bot.followRoute({stepAt({0, 0, 2}), stepAt({0, 0, 10})});
  // Whether it walks, standing at `feet` and facing along z (+1 or -1).
  const auto walking = [&](Vec3 feet, float facing) {
    app::BotView v = viewWith({});
    v.feet = feet;
    v.eye = feet + Vec3{0, 1.6f, 0};
    v.forward = {0, 0, facing};
    v.right = {facing, 0, 0};
    return bot.decide(v, 1.0f / 60).device.direction.y > 0.5f;
  };
  for (int i = 0; i < 4; ++i) walking({0, 0, 2}, 1);
  for (int i = 0; i < 4; ++i) walking({0, 0, 10}, 1);
  ASSERT_EQ(bot.stepIndex(), 2u) << "the route is done";
  bool walked = false;
  for (int i = 0; i < 60 * 15; ++i) walked = walking({0, 0, 10}, -1) || walked;
  EXPECT_FALSE(walked) << "not at first";
  for (int i = 0; i < 60 * 2; ++i) walked = walking({0, 0, 10}, -1) || walked;
  EXPECT_TRUE(walked) << "back towards the first place";
  EXPECT_TRUE(walking({0, 0, 5}, -1)) << "on the way back";
  walking({0, 0, 2}, -1);
  EXPECT_FALSE(walking({0, 0, 2}, -1)) << "at the first place it turns round";
  EXPECT_TRUE(walking({0, 0, 2}, 1)) << "and walks on to the last again";
}

TEST(AutoplayBot, HoldsAStepsKeysOnTheWayToItsPlace) {
  app::AutoplayBot bot;
  app::WalkthroughStep over = stepAt({0, 0, 10});
  over.keys = {engine::KeyCode::Space, engine::KeyCode::D};
  bot.followRoute({over, stepAt({0, 0, 20})});
  app::BotView v = viewWith({});
  const auto held = [](const engine::InputFrame& f, engine::KeyCode k) { return f.keys.test(static_cast<size_t>(k)); };
  const engine::InputFrame onTheWay = bot.decide(v, 1.0f / 60);
  EXPECT_TRUE(held(onTheWay, engine::KeyCode::Space) && held(onTheWay, engine::KeyCode::D));
  v.feet = {0, 0, 10};
  bot.decide(v, 1.0f / 60);  // there: on to the next step, which holds nothing
  const engine::InputFrame next = bot.decide(v, 1.0f / 60);
  EXPECT_EQ(bot.stepIndex(), 1u);
  EXPECT_FALSE(held(next, engine::KeyCode::Space) || held(next, engine::KeyCode::D));
}

TEST(AutoplayBot, FollowsTheRoutePressesTheStepsButtonAndHoldsTheLastPlace) {
  app::AutoplayBot bot;
  bot.followRoute({stepAt({0, 0, 10}, "Open gate"), stepAt({0, 0, 20}, "", true)});
  // Far enemies do not stop the route.
  app::BotView v = viewWith({enemyAt({0, 1.6f, 40})});
  EXPECT_GT(bot.decide(v, 1.0f / 60).device.direction.y, 0.5f) << "walks to the first place";
  v.feet = {0, 0, 10};
  EXPECT_EQ(bot.decide(v, 1.0f / 60).mouseButtons, 0u) << "waits there for the button";
  EXPECT_EQ(bot.stepIndex(), 0u);
  v.buttons = {{"Open gate", {640, 200}}};
  const engine::InputFrame press = bot.decide(v, 1.0f / 60);
  EXPECT_EQ(press.mouseButtons, 1u);
  EXPECT_EQ(press.mousePosition, engine::Vec2(640, 200));
  bot.decide(v, 1.0f / 60);  // lets go
  v.buttons.clear();
  bot.decide(v, 1.0f / 60);
  EXPECT_EQ(bot.stepIndex(), 1u);
  v.feet = {0, 0, 20};
  for (int i = 0; i < 120; ++i) bot.decide(v, 1.0f / 60);
  EXPECT_EQ(bot.stepIndex(), 1u) << "a hold step is never left";
  EXPECT_EQ(bot.decide(v, 1.0f / 60).device.direction.y, 0) << "it waits for the enemy there";
}

TEST(AutoplayBot, FiresTheSciFiGunFromItsButtonAndChoosesItAgainWhenSpent) {
  app::AutoplayBot bot(instant());
  app::BotView v = viewWith({enemyAt({0, 1.6f, 8}), enemyAt({1, 1.6f, 9})});
  v.enemyUnderCrosshair = true;
  v.sciFiBudget = 0.5f;
  v.holdButtons = {{"Beam", {1150, 150}}};
  const engine::InputFrame fire = bot.decide(v, 1.0f / 60);
  EXPECT_EQ(fire.mouseButtons, 1u);
  EXPECT_EQ(fire.mousePosition, engine::Vec2(1150, 150)) << "holds the beam button";
  EXPECT_EQ(fire.device.action1.value, 0) << "not the pistol's fire button";

  v.sciFiBudget = 0;
  v.buttons = {{"Weapons", {100, 600}}};
  EXPECT_EQ(bot.decide(v, 1.0f / 60).mousePosition, engine::Vec2(100, 600)) << "opens the wheel";
  bot.decide(v, 1.0f / 60);
  v.buttons = {{"Pistol", {900, 400}}, {"Sci-Fi Gun", {400, 300}}, {"Close", {640, 100}}};
  EXPECT_EQ(bot.decide(v, 1.0f / 60).mousePosition, engine::Vec2(400, 300)) << "and takes the sci-fi gun again";
}

TEST(AutoplayBot, TapsAWeaponThatFiresOncePerPress) {
  app::AutoplayBot bot(instant());
  app::BotView v = viewWith({enemyAt({0, 1.6f, 8})});
  v.enemyUnderCrosshair = true;
  v.clip = 20;  // never goes down while fire is held
  int released = 0;
  for (int i = 0; i < 120; ++i) released += bot.decide(v, 1.0f / 60).device.action1.value == 0 ? 1 : 0;
  EXPECT_GT(released, 30) << "lets go between presses once it sees the counter stand still";
  app::AutoplayBot automatic(instant());
  released = 0;
  for (int i = 0; i < 120; ++i) {
    v.clip = 30 - i / 6;  // a shot every 0.1 s
    released += automatic.decide(v, 1.0f / 60).device.action1.value == 0 ? 1 : 0;
  }
  EXPECT_EQ(released, 0) << "an automatic weapon stays held";
}

// The player's limits, with a view that answers the stick fast (8 degrees a frame at full deflection,
// 480 degrees a second) and an enemy that shows up after a second, almost behind.
TEST(AutoplayBot, PlaysUnderAPlayersLimits) {
  const app::PlayerLimits limits;
  EXPECT_GE(limits.reactionTime, 0.25f);
  app::AutoplayBot bot;
  constexpr float kDt = 1.0f / 60;
  float yaw = -150;  // degrees, positive to the right: the enemy is almost behind
  float firstTurn = -1, firstShot = -1, fastest = 0;
  std::vector<float> shotAt;  // degrees off the enemy's centre when firing
  const Vec3 enemy{1.5f, 1.6f, 12};
  const float enemyYaw = std::atan2(enemy.x, enemy.z) * 57.29578f;
  for (int i = 0; i < 600; ++i) {
    const float t = static_cast<float>(i) * kDt;
    const bool shown = t >= 1;
    app::BotView v = viewWith(shown ? std::vector{enemyAt(enemy)} : std::vector<app::BotView::Enemy>{});
    const float r = yaw / 57.29578f;
    v.forward = {std::sin(r), 0, std::cos(r)};
    v.right = {std::cos(r), 0, -std::sin(r)};
    const engine::InputFrame f = bot.decide(v, kDt);
    const float turn = 8.0f * f.device.rightStick.x;
    yaw += turn;
    if (shown && firstTurn < 0 && std::abs(turn) > 0.01f) firstTurn = t - 1;
    if (shown && f.device.action1.value > 0) {
      if (firstShot < 0) firstShot = t - 1;
      shotAt.push_back(yaw - enemyYaw);
    }
    if (t > 1.5f) fastest = std::max(fastest, std::abs(turn) / kDt);  // once it has learnt the view's answer
  }
  EXPECT_GE(firstTurn, limits.reactionTime - 0.02f) << "it turns only once it has had time to react";
  EXPECT_GT(firstShot, firstTurn) << "and fires after turning round";
  EXPECT_LE(fastest, limits.maxTurnSpeed * 1.05f) << "no faster than a hand sweeps the mouse";
  EXPECT_GT(fastest, limits.maxTurnSpeed * 0.5f) << "but it does sweep";
  ASSERT_FALSE(shotAt.empty());
  float largest = 0;
  for (float a : shotAt) largest = std::max(largest, std::abs(a));
  EXPECT_GT(largest, 0.3f) << "its aim is not perfect";
  EXPECT_LE(largest, limits.aimError + 2.0f) << "but it stays near the target";
}

}  // namespace

namespace {

TEST(HudReading, ReadsOnlyAnAmmunitionCounter) {
  const struct {
    const char* text;
    bool ok;
    int clip, reserve;
  } cases[] = {
      {"30/120", true, 30, 120},      {" 8 / 300 ", true, 8, 300}, {"0/0", true, 0, 0},
      {"Score:aaa 700", false, 0, 0}, {"/5", false, 0, 0},         {"5/", false, 0, 0},
      {"-1/5", false, 0, 0},          {"1/2/3", false, 0, 0},      {"02.00", false, 0, 0},
  };
  for (const auto& c : cases) {
    int clip = -7, reserve = -7;
    EXPECT_EQ(app::parseAmmoCounter(c.text, clip, reserve), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(clip, c.clip) << c.text;
      EXPECT_EQ(reserve, c.reserve) << c.text;
    }
  }
}

class HudReadingTest : public gwtest::UiTest {
 protected:
  engine::SceneObject& button(engine::SceneObject& parent, const char* name, float x, float y) {
    engine::SceneObject& b = widget(parent, name, x, y, 200, 80);
    b.addComponent<engine::Button>();
    return b;
  }
  static std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const app::BotView::Button& b : app::readHud().buttons) out.push_back(b.label);
    return out;
  }
};

TEST_F(HudReadingTest, AButtonUnderAPanelIsNotOnScreen) {
  engine::SceneObject& menu = canvas("Canvas");
  button(menu, "Level 1", 100, 300);
  button(menu, "Quit", 1000, 40);
  engine::SceneObject& panel = widget(menu, "RewardPanel", 0, 0, 700, 720);  // drawn over "Level 1"
  button(panel, "Close", 250, 100);
  rt.frame(0.02f);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Quit", "Close"}));
  panel.setActive(false);
  rt.frame(0.02f);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Level 1", "Quit"}));
}

TEST_F(HudReadingTest, ThePadsButtonsAreReadApartFromTheOtherButtonsWhileShown) {
  engine::SceneObject& pad = canvas("InputHost");
  engine::SceneObject& grenade = widget(pad, "G", 900, 200, 90, 90);
  grenade.addComponent<engine::OnScreenControl>();
  button(canvas("Hud Canvas"), "Rockets", 900, 320);
  rt.frame(0.02f);
  const app::HudReading shown = app::readHud();
  ASSERT_EQ(shown.padButtons.size(), 1u);
  EXPECT_EQ(shown.padButtons.front().label, "G");
  EXPECT_EQ(labels(), (std::vector<std::string>{"Rockets"}));
  grenade.setActive(false);
  rt.frame(0.02f);
  EXPECT_TRUE(app::readHud().padButtons.empty());
}

TEST(AutoplayBot, UsesTheWorldAtAStepOnceItsPromptShowsAndFiresUntilTheTextAppears) {
  app::WalkthroughStep use = stepAt({0, 0, 5});
  use.at = {0, 1.6f, 8};
  use.prompt = "Open Door";
  use.key = engine::KeyCode::E;
  app::WalkthroughStep shoot = use;
  shoot.key = engine::KeyCode::None;
  shoot.fire = true;
  app::AutoplayBot bot;
  bot.followRoute({use, shoot});
  const auto holdsE = [](const engine::InputFrame& f) { return f.keys.test(static_cast<size_t>(engine::KeyCode::E)); };
  app::BotView v = viewWith({});
  v.feet = {0, 0, 5};
  v.forward = glm::normalize(Vec3(0, 0, 3));
  // Uses the door only once its prompt is on screen.
  EXPECT_FALSE(holdsE(bot.decide(v, 1.0f / 60)));
  v.texts = {"[E] Open Door"};
  EXPECT_TRUE(holdsE(bot.decide(v, 1.0f / 60)));
  bot.decide(v, 1.0f / 60);
  EXPECT_EQ(bot.stepIndex(), 1u);
  // Fires until the text appears anew: the one already on screen does not end the step.
  EXPECT_EQ(bot.decide(v, 1.0f / 60).device.action1.value, 1);
  EXPECT_FALSE(holdsE(bot.decide(v, 1.0f / 60)));
  EXPECT_EQ(bot.stepIndex(), 1u);
  v.texts = {};
  bot.decide(v, 1.0f / 60);
  v.texts = {"[E] Open Door"};
  bot.decide(v, 1.0f / 60);
  bot.decide(v, 1.0f / 60);
  EXPECT_EQ(bot.stepIndex(), 2u);
}

}  // namespace

TEST(AutoplayBot, ThrowsGrenadesAtThrowingDistanceAndKeepsItsRocketsForABigEnemy) {
  const engine::Vec2 grenadeButton{1000, 200}, rocketsButton{1000, 310}, missileButton{1000, 395};
  const struct {
    const char* what;
    float distance, height;
    float other;                     // another undead this far away (0: none)
    float fallen;                    // a fallen one this far away (0: none)
    bool rockets, missile;           // the rocket buttons can be pressed
    std::optional<engine::Vec2> at;  // where it presses, if anywhere
  } cases[] = {
      {"an undead at throwing distance", 8, 1.8f, 0, 0, true, true, grenadeButton},
      {"an undead too near to throw at", 3, 1.8f, 0, 0, true, true, std::nullopt},
      {"an undead beyond a throw", 13, 1.8f, 0, 0, true, true, std::nullopt},
      {"the boss within the rockets' reach", 13, 4.5f, 0, 0, true, true, rocketsButton},
      {"the boss, an undead well behind it", 13, 4.5f, 17, 0, true, true, rocketsButton},
      {"the boss, an undead about as near", 13, 4.5f, 14, 0, true, true, std::nullopt},
      {"the boss, a fallen undead just in front of it", 13, 4.5f, 0, 11, true, true, std::nullopt},
      {"the boss, the multi-rocket spent", 13, 4.5f, 0, 0, false, true, missileButton},
      {"the boss, both spent, too far to throw at", 13, 4.5f, 0, 0, false, false, std::nullopt},
      {"the boss, both spent, at throwing distance", 8, 4.5f, 0, 0, false, false, grenadeButton},
      {"the boss beyond the rockets' reach", 18, 4.5f, 0, 0, true, true, std::nullopt},
  };
  for (const auto& c : cases) {
    app::AutoplayBot bot;
    app::BotView v = viewWith({{{0, 1.6f, c.distance}, c.distance, true, c.height}});
    if (c.other > 0) v.enemies.push_back({{4, 1.6f, c.other}, c.other, true, 1.8f});
    if (c.fallen > 0) v.fallen.push_back({0, 1.6f, c.fallen});
    v.enemyUnderCrosshair = true;
    v.padButtons = {{"G", grenadeButton}};
    if (c.rockets) v.buttons.push_back({"Rockets", rocketsButton});
    if (c.missile) v.buttons.push_back({"Missile", missileButton});
    std::optional<engine::Vec2> pressed;
    // Long enough for a grenade to be due; the first press is the one that counts.
    for (int i = 0; i < 60 * 7 && !pressed; ++i) {
      const engine::InputFrame f = bot.decide(v, 1.0f / 60);
      if (f.mouseButtons) pressed = f.mousePosition;
    }
    EXPECT_TRUE(pressed == c.at) << c.what;
  }
}

TEST(AutoplayBot, HoldsTheGrenadeButtonUntilTheThrowIsUnderWayWithoutFiring) {
  app::AutoplayBot bot;
  app::BotView v = viewWith({enemyAt({0, 1.6f, 8})});
  v.enemyUnderCrosshair = true;
  v.padButtons = {{"G", {1000, 200}}};
  constexpr float kDt = 1.0f / 60;
  int held = 0, firedWhileHeld = 0;
  bool pressed = false, released = false;
  for (int i = 0; i < 60 * 8 && !released; ++i) {
    const engine::InputFrame f = bot.decide(v, kDt);
    const bool down = f.mouseButtons != 0 && f.mousePosition == engine::Vec2(1000, 200);
    pressed = pressed || down;
    if (down) {
      ++held;
      firedWhileHeld += f.device.action1.value > 0 ? 1 : 0;
    }
    released = pressed && !down;
  }
  ASSERT_TRUE(released);
  EXPECT_GE(held * kDt, 0.5f) << "the throw lets the grenade go half a second in";
  EXPECT_LE(held * kDt, 1.0f) << "and is over after a second";
  EXPECT_EQ(firedWhileHeld, 0);
}
