#pragma once
// The autoplay bot: it plays as a player would, only through input. Each frame it looks at the
// scene the way a player's eyes would (where the enemies are and whether they can be seen, where
// the view points, what the HUD says about ammunition, which buttons are on screen) and answers with
// one frame of controller input: turn the view towards the nearest enemy in sight, hold fire when it
// is under the crosshair, reload when the magazine is empty, walk towards enemies out of range and
// back away from those too close, fetch ammunition when running low, press the buttons a player
// presses to go on (once it has looked at a new screen for a moment, as a player reads it first).
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/math/math.h"

namespace app {

// What the bot sees in one frame.
struct BotView {
  struct Enemy {
    engine::Vec3 aimPoint{0, 0, 0};  // centre of its body
    float distance = 0;              // from the eye
    bool visible = false;            // a ray from the eye reaches its body
  };
  struct Button {
    std::string label;
    engine::Vec2 centre{0, 0};  // screen pixels, y up
  };

  bool hasEye = false;
  engine::Vec3 eye{0, 0, 0};
  engine::Vec3 forward{0, 0, 1};
  engine::Vec3 right{1, 0, 0};
  engine::Vec3 feet{0, 0, 0};  // the player's position
  bool enemyUnderCrosshair = false;
  std::vector<Enemy> enemies;  // alive ones: a dead body lets rays through and is not listed
  std::optional<int> clip;     // the HUD's ammunition counter "clip/reserve"
  std::optional<int> reserve;
  std::vector<engine::Vec3> ammoPickups;
  std::vector<Button> buttons;  // interactable buttons on screen
};

// Reads the running scene into a view.
BotView lookAtScene();

struct BotSettings {
  float tooClose = 4.5f;      // back away from an enemy nearer than this
  float outOfRange = 16.0f;   // walk towards the target when it is further
  float aimTolerance = 2.0f;  // degrees: the target counts as under the crosshair this close
  int lowReserve = 30;        // fetch ammunition when the reserve falls below this
  std::vector<std::string> buttonsToPress = {"Play", "Level 1", "Continue", "Next", "OK", "Ok", "Claim", "Close"};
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

 private:
  float yawError(const BotView& view, const engine::Vec3& target) const;
  float pitchError(const BotView& view, const engine::Vec3& target) const;
  void learnTurnRate(const BotView& view);

  BotSettings settings_;
  float turnRate_ = 3.0f;  // first guess; learnt from how the view answers
  float lastStick_ = 0;
  bool haveLast_ = false;
  engine::Vec3 lastForward_{0, 0, 1};
  float sinceButton_ = 0;
  std::vector<std::string> screen_;  // the labels of the buttons on screen
  float screenFor_ = 0;              // how long they have been the same
  bool clickedLastFrame_ = false;
  float stuckFor_ = 0;
  engine::Vec3 lastFeet_{0, 0, 0};
  float strafe_ = 1;
  int magazine_ = 0;  // the fullest magazine seen on the HUD
  engine::Vec2 lastClick_{0, 0};
};

}  // namespace app
