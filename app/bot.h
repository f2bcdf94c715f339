#pragma once
// The autoplay bot: it plays as a player would, only through input. Each frame it looks at the
// scene the way a player's eyes would (the enemies inside the camera's view with nothing solid in
// between, where the view points, what the HUD says about ammunition, which buttons are on screen)
// and answers with one frame of controller input: turn the view towards the nearest enemy in sight
// (or to where one lost from sight was last seen, for a few seconds; with none for a moment, look
// round for one, and later walk to where it last saw one), hold fire when it is under the crosshair, reload when the
// magazine is empty, walk towards enemies out of range and back away from those too close, fetch ammunition when
// running low (from a pickup with a clear way to it, none behind a closed door), press the buttons a player presses to
// go on (once it has looked at a new screen for a moment, as a player reads it first). Now and then it throws a grenade
// at an enemy at throwing distance, holding the on-screen G button through the throw; it keeps the HUD's multi-rocket
// and missile for a big enemy (the boss) that is clearly the nearest, since those rockets go for the nearest enemy.
//
// In a level with a walkthrough (app/walkthrough.h) it follows the route between fights: it walks to
// each step's place, presses the step's button once it shows, waits, and at a hold step stays and
// fights. Once it has taken the sci-fi gun it chooses its weapon on the weapon wheel: the sci-fi gun
// when an enemy is near or while holding a place (chosen again when its budget has run out, which
// gives it a full one), the pistol once it has been calm for a while; it fires the sci-fi gun by
// holding the HUD's beam button. At a step that uses the world it looks at the step's thing and
// presses its key once the prompt shows, or fires at it until the text it waits for appears.
//
// Back in the main menu after a level it goes shopping once: it opens the weapon page, looks at the
// guns tab by tab and buys the first one whose price its coins exceed, then goes back to the main page.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/bot_campaign.h"
#include "app/bot_sight.h"
#include "app/walkthrough.h"
#include "engine/input/input_source.h"
#include "engine/math/math.h"
#include "engine/math/random.h"

namespace app {

// What the bot sees in one frame.
struct BotView {
  using Enemy = SeenEnemy;
  struct Button {
    std::string label;
    engine::Vec2 centre{0, 0};       // screen pixels, y up
    std::vector<std::string> texts;  // every text on it, the label first ("Buy", "13000")
  };

  bool hasEye = false;
  // Seeing the scene through a camera other than the player's own (riding in a car): eye, forward
  // and right are that camera's.
  bool inCar = false;
  engine::Vec3 eye{0, 0, 0};
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 right{1, 0, 0};
  engine::Vec3 feet{0, 0, 0};  // the player's position
  bool enemyUnderCrosshair = false;
  // Alive ones in sight (a dead body lets rays through and is not listed); the bot adds those it
  // remembers.
  std::vector<Enemy> enemies;
  std::vector<engine::Vec3> fallen;  // where the bodies of enemies just killed lie
  std::vector<int> fallenIds;        // and the ids of those enemies
  std::optional<int> clip;           // the HUD's ammunition counter "clip/reserve"
  std::optional<int> reserve;
  std::vector<engine::Vec3> ammoPickups;  // those with a clear way to them from the eye
  std::vector<Button> buttons;            // interactable buttons on screen
  std::vector<Button> holdButtons;        // controls that act while held (the sci-fi beam)
  std::vector<Button> padButtons;         // the on-screen pad's buttons ("G", the grenade)
  std::optional<float> sciFiBudget;       // the sci-fi HUD's budget bar (0..1), shown while a sci-fi gun is in hand
  std::string scene;                      // the level being played
  std::vector<std::string> texts;         // every text on screen (prompts, hints), without its tags
  std::optional<int> coins;               // the menu's balance label, "Coins:1300"
  std::optional<int> health;              // the HUD's health counter
};

// Reads the running scene into a view: what the player's camera shows of it (app/bot_sight.h).
BotView lookAtScene();

// What a player's eyes and hand allow. The bot acts on what it saw a reaction time ago (enemies that
// show, move and fall), turns the view no faster than a mouse hand sweeps it, and its aim wanders
// around the target, settling on a new error now and then, as a hand's does.
struct PlayerLimits {
  float reactionTime = 0.25f;   // seconds
  float maxTurnSpeed = 300;     // degrees per second, sideways and up and down alike
  float aimError = 2.0f;        // degrees: the largest sideways error (up and down: half of it)
  float aimErrorPeriod = 0.6f;  // seconds the aim keeps one error
  // No limits: reacts at once, turns as fast as the stick goes, aims true.
  static PlayerLimits none() { return {0, 1e9f, 0, 1}; }
};

struct BotSettings {
  PlayerLimits limits;
  float tooClose = 4.5f;      // back away from an enemy nearer than this
  float outOfRange = 16.0f;   // walk towards the target when it is further
  float aimTolerance = 2.0f;  // degrees: the target counts as under the crosshair this close
  int lowReserve = 30;        // fetch ammunition when the reserve falls below this (or two magazines)
  float nearEnemies = 15.0f;  // enemies in sight or remembered within this distance count as near
  float engageRange = 14.0f;  // with a route, enemies further away do not stop it
  std::vector<std::string> buttonsToPress = {"Play", "Continue", "Next", "OK", "Ok", "Claim", "Collect", "Close"};
  // Buttons that close a box or a panel: pressed before anything else.
  std::vector<std::string> dismissButtons = {"Continue", "Next", "OK", "Ok", "Claim", "Collect", "Close"};
  // The weapon page: the button that opens it, its gun tabs in order, the buy and back buttons.
  std::string weaponsButton = "Weapons";
  std::vector<std::string> gunTabs = {"Pistol", "Machine Gun", "Assault Rifle", "Shotgun", "Sniper", "SMG", "Launcher"};
  std::string buyButton = "Buy";
  std::string backButton = "Back";
  float buttonInterval = 1.0f;  // seconds between two button presses
  float lookTime = 2.5f;        // seconds a new screen of buttons is looked at before one is pressed
};

class AutoplayBot : public engine::InputSource {
 public:
  explicit AutoplayBot(BotSettings settings = {}) : settings_(std::move(settings)) {}

  // The input for one frame of `dt` seconds given what the bot sees.
  engine::InputFrame decide(const BotView& view, float dt);
  // Input source: looks at the running scene and decides.
  void poll(engine::InputFrame& frame) override;

  // Degrees the view turned in the last frame per unit of look-stick deflection (learnt as it plays).
  float turnRate() const { return turnRate_; }
  // It has been to the shop since it last played a level (and is back on the main page).
  bool doneShopping() const { return shopped_ && !leavingShop_ && shopStep_ == ShopStep::None; }

  // The route to follow in the level being played (the walkthrough's steps); empty: none.
  void followRoute(std::vector<WalkthroughStep> steps);
  size_t stepIndex() const { return step_; }

 private:
  const WalkthroughStep* currentStep() const { return step_ < route_.size() ? &route_[step_] : nullptr; }
  // Clicks the button with this label if it is on screen.
  bool click(engine::InputFrame& f, const BotView& view, const std::string& label);
  // The wheel choice that puts the wanted weapon in hand, if a change is due; clicks towards it.
  bool chooseWeapon(engine::InputFrame& f, const BotView& view, bool wantSciFi);
  // Whether to hold fire this frame while wanting to fire (taps a weapon that fires once per press).
  bool trigger(const BotView& view, float dt);
  // A grenade or a rocket from its HUD button, when one is due; presses it and says so.
  bool useExplosives(engine::InputFrame& f, const BotView& view, const BotView::Enemy* target, bool fighting,
                     float yawErr, float dt);
  // The step's button and wait; advances the route when the step is done.
  bool doStep(engine::InputFrame& f, const BotView& view, float dt);
  // A step that uses the world: its key once the prompt shows, or fire until the text appears.
  void useTheWorld(engine::InputFrame& f, const BotView& view, bool onTarget);
  void nextStep();
  // The target of this frame: the one of the last frame while it is about as near as `nearest`.
  const BotView::Enemy* keepTarget(const BotView& view, const BotView::Enemy* nearest);
  // The keys a step holds on the way to its place.
  static void holdStepKeys(engine::InputFrame& f, const WalkthroughStep& step);
  enum class ShopStep { None, OpenTab, ReadCard };
  // The button to press in the menu, or null: boxes first, then the shop, then the way on.
  const BotView::Button* menuButton(const BotView& view);
  // The player's limits (app/bot_limits.cpp): the view as seen a reaction time ago, the aim's
  // wandering error added to the angles to a target, the turn capped to a hand's speed.
  BotView perceive(const BotView& seen, float dt);
  void addAimError(float& yawErr, float& pitchErr, float dt);
  void limitTurn(engine::ControllerDevice& d, float dt) const;
  float yawError(const BotView& view, const engine::Vec3& target) const;
  float pitchError(const BotView& view, const engine::Vec3& target) const;
  void learnTurnRate(const BotView& view);

  BotSettings settings_;
  CampaignPlan campaign_;
  struct Sight {
    float at;  // on the bot's clock
    std::vector<BotView::Enemy> enemies;
    bool underCrosshair;
  };
  std::deque<Sight> sights_;  // the last reaction time of what was seen
  EnemyMemory memory_;        // enemies seen a reaction time ago or earlier
  float clock_ = 0;
  float aimYaw_ = 0, aimPitch_ = 0;                // degrees
  float aimFor_ = 0;                               // seconds the current error still holds
  engine::random::Stream aimRandom_{0x9e3779b9u};  // the game's random sequence stays as seeded
  float turnRate_ = 3.0f;                          // first guess; learnt from how the view answers
  float lastStick_ = 0;
  bool haveLast_ = false;
  engine::Vec3 lastForward_{0, 0, 1};
  float sinceButton_ = 0;
  float sinceGrenade_ = 0;           // seconds since the grenade button was last pressed
  float sinceRocket_ = 0;            // seconds since a rocket button was last pressed
  float grenadeHeld_ = 0;            // seconds the grenade button is still to be held
  std::vector<std::string> screen_;  // the labels of the buttons on screen
  float screenFor_ = 0;              // how long they have been the same
  bool clickedLastFrame_ = false;
  std::optional<engine::Vec3> lastTarget_;  // where the target of the last frame was aimed at
  float stuckFor_ = 0;
  engine::Vec3 lastFeet_{0, 0, 0};
  float strafe_ = 1;
  int magazine_ = 0;  // the fullest magazine seen on the HUD
  engine::Vec2 lastClick_{0, 0};
  std::string scene_;  // the scene whose walkthrough is loaded
  std::vector<WalkthroughStep> route_;
  size_t step_ = 0;
  float atStepFor_ = 0;  // seconds spent at the current step's place
  bool stepPressed_ = false;
  int retries_ = 0;                         // presses of the current step's key that did not take
  bool droveOff_ = false;                   // the current drive step has been driven
  bool releaseKeys_ = false;                // a key was pressed in the last frame: let go before the next press
  bool textMissed_ = false;                 // the text a firing step waits for was off the screen at some point
  bool haveSciFi_ = false;                  // the sci-fi gun has been taken
  float calmFor_ = 0;                       // seconds without an enemy near
  float unseenFor_ = 0;                     // seconds without an enemy in sight or in mind
  std::optional<engine::Vec3> lastSeenAt_;  // where an enemy was last in sight
  // At the end of the route with the level going on and nothing found for long: the step of the route
  // walked back to, from the last towards the first and back again, to find the enemies left.
  std::optional<int> searchStep_;
  int searchWay_ = -1;  // -1 back towards the first step, +1 on again
  std::optional<int> lastHealth_;
  float turnRoundFor_ = 0;  // seconds still to turn round for an attacker out of sight
  std::optional<int> lastClip_;
  float sinceClipChanged_ = 0;
  float heldFor_ = 0;        // seconds fire has been wanted without a break
  bool singleShot_ = false;  // the weapon in hand fires once per press
  float tapClock_ = 0;
  bool shopped_ = false;      // since the last level
  bool leavingShop_ = false;  // done on the weapon page, on the way back to the main page
  ShopStep shopStep_ = ShopStep::None;
  size_t shopTab_ = 0;
};

}  // namespace app
