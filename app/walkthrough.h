#pragma once
// A level's walkthrough: the route a player who knows the level follows, kept in the content as the
// asset "<scene>Walkthrough" (content/walkthroughs/). Each step is a place to walk to and what to do
// there: press a button that shows on screen, wait a moment, or hold the place until the level ends;
// or, riding in a car, drive towards the place until the car lets the player out;
// or use the world: look at a thing (`at`) and press a key once its prompt shows, or fire at it until
// a text appears (a barricade broken, the door behind it showing its prompt). A step may hold keys on
// its way (a jump over a box, a lean on a wall to run along it).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/input/key_code.h"
#include "engine/math/math.h"
#include "engine/persist/data_asset.h"

namespace app {

struct WalkthroughStep {
  GW_REFLECT(WalkthroughStep);

  engine::Vec3 position{0, 0, 0};
  float radius = 1;    // the place is reached within this distance (on the ground plane)
  std::string press;   // the label of a button to press there ("" = none)
  float wait = 0;      // seconds to stay once the button is pressed (or the place reached)
  bool hold = false;   // stay and fight here until the level ends
  bool drive = false;  // in a car: full throttle, steering towards the place; done once out of the car
  // Using the world, once at the place: look at `at`; with `key`, press it once a text on screen
  // contains `prompt` (at once without one); with `fire`, hold fire until a text containing `prompt`
  // appears while on target (one already on screen does not count).
  engine::Vec3 at{0, 0, 0};
  std::string prompt;
  engine::KeyCode key = engine::KeyCode::None;
  bool fire = false;
  bool optional = false;  // skipped when its prompt has not shown within two seconds
  // Keys held on the way to the place (Space jumps once as it sets off, D leans on a wall to the right).
  std::vector<engine::KeyCode> keys;

  bool usesTheWorld() const { return key != engine::KeyCode::None || fire; }
};

class Walkthrough : public engine::DataAsset {
 public:
  GW_REFLECT(Walkthrough);

  std::vector<WalkthroughStep> steps;
};

// Makes the walkthrough assets loadable (before the content is opened or checked).
void registerAppTypes();

// The steps of the scene's walkthrough in the run's content; empty when the scene has none.
std::vector<WalkthroughStep> walkthroughFor(std::string_view scene);

}  // namespace app
