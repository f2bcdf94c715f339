#include "app/bot.h"

#include <algorithm>
#include <cmath>

#include "app/bot_sight.h"
#include "app/hud_reading.h"
#include "engine/content/scene_manager.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/fx/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kDegrees = 57.29578f;
constexpr float kTapPeriod = 0.3f;  // seconds between two presses of a weapon that fires once per press
// With no enemy in sight or in mind for a moment, the view turns round to look for one.
constexpr float kLookRoundAfter = 1.5f;             // seconds
constexpr float kLookRoundSpeed = 120;              // degrees per second
constexpr float kTurnTime = 360 / kLookRoundSpeed;  // seconds for a turn round
constexpr float kLookDown = 55;                     // degrees below level, every other turn
// After longer, with no route to follow, it walks to where it last saw an enemy.
constexpr float kGoLookAfter = 6;  // seconds
constexpr float kGoLookFor = 8;    // seconds at most
// After this long without an enemy at the end of the route, the route is walked back and forth to find
// the ones left (one may stand where the way it would come by is shut).
constexpr float kSearchRouteAfter = kGoLookAfter + kGoLookFor + 2;  // seconds
// A thing to use whose prompt has not shown this long after reaching its place is looked for about
// where it should be, this far round.
constexpr float kSearchAfter = 2;      // seconds
constexpr float kSearchRadius = 1.5f;  // metres
// A use key has taken once its prompt is gone this long after the press; else it is pressed again.
constexpr float kKeyTakes = 0.1f;  // seconds
constexpr int kKeyRetries = 3;
// Hurt by an enemy out of sight (none in sight within its reach), the view turns round for a while.
constexpr float kAttackReach = 3;       // metres
constexpr float kTurnRoundTime = 1.2f;  // seconds: a full turn at the hand's speed

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

float lengthOf(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The solid collider of an enemy's body, or null once its body lets rays through (it is dead).
engine::Collider* bodyOf(engine::SceneObject& enemy) {
  for (engine::Collider* c : enemy.getComponentsInChildren<engine::Collider>()) {
    if (c->isActiveAndEnabled() && !c->isTrigger) return c;
  }
  return nullptr;
}

}  // namespace

namespace {
// When the bot throws a grenade: at most every few seconds, at an enemy this far away.
constexpr float kGrenadeInterval = 6;
constexpr float kGrenadeMin = 5;
constexpr float kGrenadeMax = 11;
constexpr float kGrenadeHold = 0.7f;  // the throw lets the grenade go half a second in
// Rockets are kept for a big enemy (the boss stands over twice as tall as the undead), within the
// launchers' reach and clearly the nearest; one button at a time, a few seconds apart.
constexpr float kBigEnemy = 3;
constexpr float kRocketReach = 15;
constexpr float kRocketMargin = 3;  // how much nearer than any other enemy the big one must be
constexpr float kRocketInterval = 2.5f;
}  // namespace

BotView lookAtScene() {
  BotView view;
  const engine::Camera* camera = nullptr;
  if (engine::SceneObject* cam = engine::findWithTag("MainCamera")) {
    const engine::Transform& t = cam->transform();
    camera = cam->getComponent<engine::Camera>();
    view.hasEye = true;
    view.eye = t.position();
    view.forward = t.forward();
    view.right = t.right();
  } else {
    for (engine::Camera* camera : engine::findObjectsOfType<engine::Camera>()) {
      const engine::Transform& t = camera->transform();
      view.inCar = true;
      view.eye = t.position();
      view.forward = t.forward();
      view.right = t.right();
      break;
    }
  }
  if (engine::SceneObject* player = engine::findWithTag("Player")) view.feet = player->transform().position();
  if (view.hasEye) {
    engine::RaycastHit hit;
    view.enemyUnderCrosshair =
        engine::physics::raycast(view.eye, view.forward, &hit, 300) && enemyOf(hit.collider) != nullptr;
    // What the eye shows: inside the camera's view, nothing solid in between.
    const auto inSight = [&](const Vec3& p) {
      return camera ? sees(*camera, p) : glm::dot(p - view.eye, view.forward) > 0 && clearLine(view.eye, p);
    };
    for (engine::SceneObject* enemy : engine::findAllWithTag("Enemy")) {
      engine::Collider* body = bodyOf(*enemy);
      if (!body) {
        view.fallen.push_back(enemy->transform().position());
        view.fallenIds.push_back(enemy->instanceId());
        continue;
      }
      // Its body's centre, else its head over low cover; or its side at the edge of the view, nothing
      // in front of its centre (aimed at by its centre, which the turn brings into view).
      const engine::Bounds bounds = body->bounds();
      const Vec3 centre = bounds.center;
      const Vec3 head = centre + Vec3{0, 0.35f * bounds.size().y, 0};
      const Vec3 side = view.right * (0.5f * std::max(bounds.size().x, bounds.size().z));
      BotView::Enemy e;
      if (inSight(centre)) {
        e.aimPoint = centre;
      } else if (inSight(head)) {
        e.aimPoint = head;
      } else if ((inSight(centre + side) || inSight(centre - side)) && clearLine(view.eye, centre)) {
        e.aimPoint = centre;
      } else {
        continue;
      }
      e.distance = lengthOf(e.aimPoint - view.eye);
      e.height = bounds.size().y;
      e.visible = true;
      e.id = enemy->instanceId();
      view.enemies.push_back(e);
    }
  }
  const HudReading hud = readHud();
  view.clip = hud.clip;
  view.reserve = hud.reserve;
  view.buttons = hud.buttons;
  view.holdButtons = hud.holdButtons;
  view.padButtons = hud.padButtons;
  view.sciFiBudget = hud.sciFiBudget;
  view.texts = hud.texts;
  if (engine::Runtime* rt = engine::Runtime::currentOrNull()) {
    if (auto* scenes = rt->findService<engine::SceneManager>()) view.scene = scenes->activeSceneName();
  }
  view.coins = hud.coins;
  view.health = hud.health;
  // The ammunition the player knows of with a clear way to it (not behind a closed door).
  for (engine::SceneObject* pickup : hud.ammoPickups) {
    const engine::Collider* area = pickup->getComponent<engine::Collider>();
    if (!view.hasEye || clearLine(view.eye, area ? area->bounds().center : pickup->transform().position()))
      view.ammoPickups.push_back(pickup->transform().position());
  }
  return view;
}

float AutoplayBot::yawError(const BotView& view, const Vec3& target) const {
  const Vec3 to = flat(target - view.eye);
  return std::atan2(glm::dot(to, flat(view.right)), glm::dot(to, flat(view.forward))) * kDegrees;
}

float AutoplayBot::pitchError(const BotView& view, const Vec3& target) const {
  const Vec3 to = target - view.eye;
  const float want = std::atan2(to.y, lengthOf(flat(to)));
  const float have = std::atan2(view.forward.y, lengthOf(flat(view.forward)));
  return (want - have) * kDegrees;
}

void AutoplayBot::learnTurnRate(const BotView& view) {
  // How far the view turned for the stick deflection of the previous frame: the turn rate of the
  // player's look (sensitivity), learnt the way a player gets the feel of it.
  if (haveLast_ && std::abs(lastStick_) > 0.05f) {
    const Vec3 now = flat(view.forward);
    const Vec3 lastRight{lastForward_.z, 0, -lastForward_.x};  // right of the last view, y up, z forward
    const float turned = std::atan2(glm::dot(now, lastRight), glm::dot(now, flat(lastForward_))) * kDegrees;
    const float rate = turned / lastStick_;
    if (std::abs(rate) > 0.2f && std::abs(rate) < 90) turnRate_ = 0.7f * turnRate_ + 0.3f * rate;
  }
  haveLast_ = true;
  lastForward_ = view.forward;
}

void AutoplayBot::followRoute(std::vector<WalkthroughStep> steps) {
  memory_.forget();
  route_ = std::move(steps);
  step_ = 0;
  retries_ = 0;
  atStepFor_ = 0;
  stepPressed_ = false;
  droveOff_ = false;
  releaseKeys_ = false;
  textMissed_ = false;
  haveSciFi_ = false;
  calmFor_ = 0;
  unseenFor_ = 0;
  lastSeenAt_.reset();
  searchStep_.reset();
  searchWay_ = -1;
  lastHealth_.reset();
  turnRoundFor_ = 0;
  singleShot_ = false;
}

bool AutoplayBot::click(engine::InputFrame& f, const BotView& view, const std::string& label) {
  auto it = std::find_if(view.buttons.begin(), view.buttons.end(),
                         [&](const BotView::Button& b) { return b.label == label; });
  if (it == view.buttons.end()) return false;
  f.mousePosition = it->centre;
  f.mouseButtons = 1;
  f.keys.set(static_cast<size_t>(engine::KeyCode::Mouse0));
  lastClick_ = it->centre;
  clickedLastFrame_ = true;
  sinceButton_ = 0;
  return true;
}

bool AutoplayBot::chooseWeapon(engine::InputFrame& f, const BotView& view, bool wantSciFi) {
  const bool inHand = view.sciFiBudget.has_value();
  const bool spent = inHand && *view.sciFiBudget <= 0.01f;
  const char* choice = nullptr;
  if (wantSciFi && (!inHand || spent)) {
    choice = "Sci-Fi Gun";  // choosing it again gives it a full budget
  } else if (!wantSciFi && inHand && calmFor_ > 3) {
    choice = "Pistol";
  }
  if (!choice) return click(f, view, "Close");  // a wheel left open from an earlier choice
  return click(f, view, choice) || click(f, view, "Weapons");
}

void AutoplayBot::holdStepKeys(engine::InputFrame& f, const WalkthroughStep& step) {
  for (engine::KeyCode key : step.keys) f.keys.set(static_cast<size_t>(key));
}

const BotView::Enemy* AutoplayBot::keepTarget(const BotView& view, const BotView::Enemy* nearest) {
  // The enemy aimed at in the last frame stays the target while it is about as near as the nearest
  // (within kSwitchMargin): turning between two enemies on either side, the bot would aim at neither.
  constexpr float kSameEnemy = 1.0f;     // metres an enemy moves at most between two frames
  constexpr float kSwitchMargin = 2.0f;  // metres nearer another enemy must be to take its place
  const BotView::Enemy* target = nearest;
  if (nearest && lastTarget_) {
    for (const BotView::Enemy& e : view.enemies) {
      if (e.visible == nearest->visible && lengthOf(e.aimPoint - *lastTarget_) < kSameEnemy &&
          e.distance < nearest->distance + kSwitchMargin)
        target = &e;
    }
  }
  lastTarget_ = target ? std::optional<Vec3>(target->aimPoint) : std::nullopt;
  return target;
}

void AutoplayBot::nextStep() {
  ++step_;
  retries_ = 0;
  atStepFor_ = 0;
  stepPressed_ = false;
  textMissed_ = false;
}

void AutoplayBot::useTheWorld(engine::InputFrame& f, const BotView& view, bool onTarget) {
  const WalkthroughStep& step = route_[step_];
  const bool canPress = !releaseKeys_;
  releaseKeys_ = false;
  const bool shows = step.prompt.empty() ||
                     std::any_of(view.texts.begin(), view.texts.end(),
                                 [&](const std::string& t) { return t.find(step.prompt) != std::string::npos; });
  bool done = false;
  if (step.fire) {
    if (onTarget) {
      f.device.action1.value = 1;
      if (!shows) textMissed_ = true;
      done = textMissed_ && shows;
    }
  } else if (onTarget && shows && canPress) {
    // The view holds still while the key goes down: the prompt is for the thing under the crosshair
    // now, not for one the view is sweeping past.
    f.keys.set(static_cast<size_t>(step.key));
    f.device.rightStick = {0, 0};
    lastStick_ = 0;
    releaseKeys_ = true;
    done = true;
  }
  constexpr float kOptionalPatience = 2;  // seconds an optional step waits for its prompt
  if (done || (step.optional && atStepFor_ >= kOptionalPatience)) {
    // Done: the step's wait follows, as after pressing a button.
    stepPressed_ = true;
    atStepFor_ = 0;
  }
}

bool AutoplayBot::doStep(engine::InputFrame& f, const BotView& view, float dt) {
  const WalkthroughStep& step = route_[step_];
  atStepFor_ += dt;
  if (step.usesTheWorld() && !stepPressed_) return false;  // useTheWorld finishes it
  // A key pressed on a thing whose prompt still shows once the key is up did not take (the view slid
  // off the thing as the key went down): press it again, a few times at most.
  const bool promptShows = !step.prompt.empty() &&
                           std::any_of(view.texts.begin(), view.texts.end(),
                                       [&](const std::string& t) { return t.find(step.prompt) != std::string::npos; });
  if (step.key != engine::KeyCode::None && promptShows && !releaseKeys_ && atStepFor_ > kKeyTakes &&
      retries_ < kKeyRetries) {
    ++retries_;
    stepPressed_ = false;
    return false;
  }
  if (!step.press.empty() && !stepPressed_) {
    if (click(f, view, step.press)) {
      stepPressed_ = true;
      atStepFor_ = 0;
      return true;
    }
    if (atStepFor_ < 5) return false;  // give it time to show; a button that never shows is skipped
    stepPressed_ = true;
    atStepFor_ = 0;
  }
  if (!step.hold && atStepFor_ >= step.wait) nextStep();
  return false;
}

bool AutoplayBot::useExplosives(engine::InputFrame& f, const BotView& view, const BotView::Enemy* target, bool fighting,
                                float yawErr, float dt) {
  sinceGrenade_ += dt;
  sinceRocket_ += dt;
  if (grenadeHeld_ > 0) {
    // The grenade button is held until the throw is under way (let go of it too early and the weapon
    // keeps its grenade), the thumb off the fire button meanwhile.
    grenadeHeld_ -= dt;
    f.device.action1.value = 0;
    f.mousePosition = lastClick_;
    f.mouseButtons = 1;
    if (grenadeHeld_ <= 0) clickedLastFrame_ = true;  // let go in the next frame
    return true;
  }
  if (!fighting || f.mouseButtons != 0) return false;
  // The rockets aim themselves at the nearest enemy, fallen ones too: their buttons can be pressed
  // while a launcher has a target and rockets left. Pressed only when the big one is the nearest of
  // all by a clear margin, the multi-rocket first, then the helicopter's missile.
  const float clear = target->distance + kRocketMargin;
  const bool bigOneNearest =
      target->height >= kBigEnemy && target->distance <= kRocketReach &&
      std::none_of(view.enemies.begin(), view.enemies.end(),
                   [&](const BotView::Enemy& e) { return &e != target && e.distance < clear; }) &&
      std::none_of(view.fallen.begin(), view.fallen.end(),
                   [&](const Vec3& at) { return lengthOf(at - view.eye) < clear; });
  if (bigOneNearest && sinceRocket_ >= kRocketInterval) {
    for (const char* rocket : {"Rockets", "Missile"}) {
      if (click(f, view, rocket)) {
        sinceRocket_ = 0;
        return true;
      }
    }
  }
  // A grenade for an enemy in sight at throwing distance, now and then, thrown where the view points.
  if (sinceGrenade_ < kGrenadeInterval || target->distance < kGrenadeMin || target->distance > kGrenadeMax ||
      std::abs(yawErr) >= settings_.aimTolerance)
    return false;
  auto grenade = std::find_if(view.padButtons.begin(), view.padButtons.end(),
                              [](const BotView::Button& b) { return b.label == "G"; });
  if (grenade == view.padButtons.end()) return false;
  f.mousePosition = lastClick_ = grenade->centre;
  f.mouseButtons = 1;
  f.device.action1.value = 0;
  grenadeHeld_ = kGrenadeHold;
  sinceGrenade_ = 0;
  return true;
}

bool AutoplayBot::trigger(const BotView& view, float dt) {
  // A weapon whose counter does not move while fire is held fires once per press: tap it instead, at
  // about the pace of its shots.
  if (view.clip != lastClip_) {
    lastClip_ = view.clip;
    sinceClipChanged_ = 0;
  } else {
    sinceClipChanged_ += dt;
  }
  heldFor_ += dt;
  if (!singleShot_ && heldFor_ > 0.6f && sinceClipChanged_ > 0.6f && view.clip && *view.clip > 0) singleShot_ = true;
  if (!singleShot_) return true;
  tapClock_ = std::fmod(tapClock_ + dt, kTapPeriod);
  return tapClock_ < 0.1f;
}

engine::InputFrame AutoplayBot::decide(const BotView& seen, float dt) {
  const BotView view = perceive(seen, dt);
  engine::InputFrame f;
  campaign_.see(view);
  sinceButton_ += dt;
  std::vector<std::string> screen;
  for (const BotView::Button& b : view.buttons) screen.push_back(b.label);
  if (screen != screen_) {
    screen_ = std::move(screen);
    screenFor_ = 0;
  }
  screenFor_ += dt;
  if (clickedLastFrame_) {
    // Let go of the button clicked in the previous frame, where it was.
    clickedLastFrame_ = false;
    f.mousePosition = lastClick_;
    lastStick_ = 0;
    return f;
  }
  if (const WalkthroughStep* s = currentStep(); s && s->drive) {
    if (view.inCar) {
      // Full throttle, the wheel turned by the keys towards the place.
      droveOff_ = true;
      f.keys.set(static_cast<size_t>(engine::KeyCode::W));
      const float yawErr = yawError(view, s->position);
      if (yawErr > 3) f.keys.set(static_cast<size_t>(engine::KeyCode::D));
      if (yawErr < -3) f.keys.set(static_cast<size_t>(engine::KeyCode::A));
      return f;
    }
    if (droveOff_) {  // out of the car again
      nextStep();
      droveOff_ = false;
    }
  }
  if (!view.hasEye) {
    lastStick_ = 0;
    haveLast_ = false;
  } else {
    learnTurnRate(view);
  }

  const BotView::Enemy* target = nullptr;
  int near = 0;
  for (const BotView::Enemy& e : view.enemies) {
    // One in sight before one in mind, unless the one in mind must be about to strike.
    const auto first = [&](const BotView::Enemy& a, const BotView::Enemy& b) {
      if (a.visible == b.visible) return a.distance < b.distance;
      const BotView::Enemy& unseen = a.visible ? b : a;
      const BotView::Enemy& seen = a.visible ? a : b;
      const bool unseenFirst = unseen.distance < kAttackReach && seen.distance > settings_.tooClose;
      return a.visible != unseenFirst;
    };
    const bool better = !target || first(e, *target);
    if (better) target = &e;
    if (e.distance < settings_.nearEnemies) ++near;  // in sight or remembered
  }
  target = keepTarget(view, target);
  unseenFor_ = target ? 0 : unseenFor_ + dt;
  if (target && target->visible) lastSeenAt_ = target->aimPoint;
  // Hurt with no enemy in sight close enough to be the one that hit: turn round to find it.
  const bool hurt = view.health && lastHealth_ && *view.health < *lastHealth_;
  lastHealth_ = view.health;
  const bool attackerInSight = std::any_of(view.enemies.begin(), view.enemies.end(), [](const BotView::Enemy& e) {
    return e.visible && e.distance < kAttackReach;
  });
  if (hurt && !attackerInSight) turnRoundFor_ = kTurnRoundTime;
  turnRoundFor_ = attackerInSight ? 0 : std::max(0.0f, turnRoundFor_ - dt);
  const bool sciFiInHand = view.sciFiBudget.has_value();
  if (sciFiInHand) haveSciFi_ = true;
  calmFor_ = near > 0 ? 0 : calmFor_ + dt;
  const bool lowOnAmmo = !sciFiInHand && view.reserve &&
                         *view.reserve < std::max(settings_.lowReserve, 2 * magazine_) && !view.ammoPickups.empty();
  const WalkthroughStep* step = currentStep();
  // With a route to follow, enemies far away are left to come while the route goes on.
  const bool fighting = target && target->visible && (route_.empty() || target->distance <= settings_.engageRange);
  const bool atStep = step && lengthOf(flat(step->position - view.feet)) <= step->radius;

  // The weapon for the fight ahead, chosen on the wheel.
  if (haveSciFi_) {
    const bool holding = step && step->hold && !view.enemies.empty();
    if (chooseWeapon(f, view, near > 0 || holding)) return f;
  }

  // Where to look and how to move.
  std::optional<Vec3> lookAt;
  float forward = 0;
  if (fighting && !(lowOnAmmo && view.clip && *view.clip == 0)) {
    lookAt = target->aimPoint;
    if (target->distance < settings_.tooClose) forward = -1;
    if (target->distance > settings_.outOfRange) forward = 1;
  } else if (lowOnAmmo) {
    const Vec3* best = nullptr;
    for (const Vec3& p : view.ammoPickups) {
      if (!best || lengthOf(flat(p - view.feet)) < lengthOf(flat(*best - view.feet))) best = &p;
    }
    lookAt = Vec3{best->x, view.eye.y, best->z};
    forward = 1;
  } else if (step && !atStep) {
    lookAt = Vec3{step->position.x, view.eye.y, step->position.z};
    forward = 1;
  } else if (step && step->usesTheWorld() && (!stepPressed_ || step->key != engine::KeyCode::None)) {
    lookAt = step->at;
    // A prompt that does not show where the thing should be: look round about for it (it may have
    // been knocked aside), in circles on the ground.
    if (!step->prompt.empty() && !step->fire && atStepFor_ > kSearchAfter) {
      const float t = atStepFor_ - kSearchAfter;
      // A slow spiral out and back in, again and again, so that every ring round the place is swept.
      const float r = 0.5f * kSearchRadius * (1 - std::cos(0.6f * t)), a = 1.5f * t;
      *lookAt += Vec3{r * std::cos(a), 0, r * std::sin(a)};
    }
  } else if (target) {
    // Face the enemy that is coming; with a route, wait for it where the route says.
    lookAt = Vec3{target->aimPoint.x, view.eye.y, target->aimPoint.z};
    forward = step || target->distance < settings_.tooClose ? 0.0f : 1.0f;
  } else if (!step && lastSeenAt_ && unseenFor_ >= kGoLookAfter) {
    // Nothing in sight for long and nowhere to go: walk to where an enemy was last seen (for a while:
    // the way there may be blocked).
    lookAt = Vec3{lastSeenAt_->x, view.eye.y, lastSeenAt_->z};
    forward = 1;
    if (lengthOf(flat(*lastSeenAt_ - view.feet)) < 1.5f || unseenFor_ > kGoLookAfter + kGoLookFor) lastSeenAt_.reset();
  } else if (!step && !route_.empty() && unseenFor_ >= kSearchRouteAfter) {
    const int last = static_cast<int>(route_.size()) - 1;
    if (!searchStep_) searchStep_ = last;
    const Vec3& place = route_[static_cast<size_t>(*searchStep_)].position;
    if (lengthOf(flat(place - view.feet)) < 1.0f) {
      if ((*searchStep_ == 0 && searchWay_ < 0) || (*searchStep_ == last && searchWay_ > 0)) searchWay_ = -searchWay_;
      *searchStep_ += searchWay_;
    }
    lookAt = Vec3{place.x, view.eye.y, place.z};
    forward = 1;
  }

  engine::ControllerDevice& d = f.device;
  float yawErr = 0, pitchErr = 0;
  if (view.hasEye && lookAt) {
    yawErr = yawError(view, *lookAt);
    pitchErr = pitchError(view, *lookAt);
    if (fighting && lookAt == target->aimPoint) addAimError(yawErr, pitchErr, dt);
    const float rate = std::abs(turnRate_) < 0.2f ? 0.2f : turnRate_;
    d.rightStick.x = std::clamp(0.8f * yawErr / rate, -1.0f, 1.0f);
    d.rightStick.y = std::clamp(0.8f * pitchErr / std::abs(rate), -1.0f, 1.0f);
    // Walk only roughly towards where the view points.
    if (std::abs(yawErr) > 60) forward = std::min(forward, 0.0f);
  } else if (view.hasEye) {
    // No enemy in sight and nowhere to go: level the view and, after a moment, look round for one,
    // as a player turns to find what groans behind; at the end of the route, with the level still
    // going on, every other turn round down at the ground near by, where one at its feet would be.
    const bool lookingRound = (!step || step->hold) && unseenFor_ >= kLookRoundAfter;
    const bool down =
        lookingRound && !route_.empty() && !step && std::fmod(unseenFor_ - kLookRoundAfter, 2 * kTurnTime) >= kTurnTime;
    pitchErr = pitchError(view, view.eye + flat(view.forward)) - (down ? kLookDown : 0.0f);
    const float rate = std::abs(turnRate_) < 0.2f ? 0.2f : turnRate_;
    d.rightStick.y = std::clamp(0.8f * pitchErr / std::abs(rate), -1.0f, 1.0f);
    if (lookingRound) d.rightStick.x = std::clamp(kLookRoundSpeed * dt / rate, -1.0f, 1.0f);
  }
  if (turnRoundFor_ > 0 && view.hasEye) {
    // Away from the blow (it came from out of sight, likely behind), turning as fast as the hand does.
    d.rightStick.x = 1;
    forward = 1;
  }
  limitTurn(d, dt);
  lastStick_ = d.rightStick.x;

  // Stuck against cover (or a wall it backs into) while walking: step sideways for a while.
  // Climbing (a ladder) is moving too; only steady rises count, not the body settling on the ground.
  const float moved = std::max(lengthOf(flat(view.feet - lastFeet_)), view.feet.y - lastFeet_.y);
  lastFeet_ = view.feet;
  if (forward != 0 && dt > 0 && moved < 0.3f * dt) {
    stuckFor_ += dt;
  } else if (stuckFor_ > 0) {
    stuckFor_ = std::max(0.0f, stuckFor_ - dt);
  }
  float sideways = 0;
  if (stuckFor_ > 0.5f) {
    sideways = strafe_;
    if (stuckFor_ > 2.5f) {
      strafe_ = -strafe_;
      stuckFor_ = 0;
    }
  }
  d.direction.x = sideways;
  d.direction.y = forward;
  if (step && !atStep) holdStepKeys(f, *step);

  const bool onTarget = view.enemyUnderCrosshair || (fighting && std::abs(yawErr) < settings_.aimTolerance &&
                                                     std::abs(pitchErr) < settings_.aimTolerance);
  if (sciFiInHand) {
    // The sci-fi gun fires while its HUD button is held.
    auto beam = std::find_if(view.holdButtons.begin(), view.holdButtons.end(),
                             [](const BotView::Button& b) { return b.label == "Beam"; });
    if (onTarget && beam != view.holdButtons.end()) {
      f.mousePosition = beam->centre;
      f.mouseButtons = 1;
    }
  } else {
    // Fire at an enemy under the crosshair; with an empty magazine, holding fire starts the reload.
    const bool empty = view.clip && *view.clip == 0;
    const bool canReload = !view.reserve || *view.reserve > 0;
    if (view.clip) magazine_ = std::max(magazine_, *view.clip);
    if (onTarget && !(empty && !canReload)) d.action1.value = trigger(view, dt) ? 1.0f : 0.0f;
    if (empty && canReload) {
      d.action1.value = 1;
      d.action2.value = 1;
    } else if (!fighting && view.clip && canReload && *view.clip < magazine_ / 2) {
      d.action2.value = 1;  // top up between fights
    }
  }

  if (d.action1.value == 0 && !(sciFiInHand && f.mouseButtons)) heldFor_ = 0;

  if (useExplosives(f, view, target, fighting, yawErr, dt)) return f;

  // At the route's place: the thing it uses, its button, its wait.
  if (step && atStep && step->usesTheWorld() && !stepPressed_ && !fighting) {
    useTheWorld(f, view,
                lookAt && std::abs(yawErr) < settings_.aimTolerance && std::abs(pitchErr) < settings_.aimTolerance);
  }
  if (step && atStep && f.mouseButtons == 0 && doStep(f, view, dt)) return f;

  // A level is being played: the next visit to the menu goes shopping again.
  if (view.clip) shopped_ = false;
  if (leavingShop_ && std::any_of(view.buttons.begin(), view.buttons.end(),
                                  [&](const BotView::Button& b) { return b.label == settings_.weaponsButton; }))
    leavingShop_ = false;

  // With nothing to fight, press the buttons that lead on: boxes first, then the shop, then the way on.
  if (view.enemies.empty() && f.mouseButtons == 0 && sinceButton_ >= settings_.buttonInterval &&
      screenFor_ >= settings_.lookTime) {
    if (const BotView::Button* b = menuButton(view)) {
      click(f, view, b->label);
    }
  }
  return f;
}

const BotView::Button* AutoplayBot::menuButton(const BotView& view) {
  auto find = [&](const std::string& label) -> const BotView::Button* {
    auto it = std::find_if(view.buttons.begin(), view.buttons.end(),
                           [&](const BotView::Button& b) { return b.label == label; });
    return it == view.buttons.end() ? nullptr : &*it;
  };
  for (const std::string& label : settings_.dismissButtons)
    if (const BotView::Button* b = find(label)) return b;

  // The shop: tab by tab, the first gun on sale whose price the coins exceed.
  if (shopStep_ == ShopStep::ReadCard) {
    const BotView::Button* buy = find(settings_.buyButton);
    int price = 0;
    if (buy && view.coins && buy->texts.size() > 1 && parseNumber(buy->texts[1], price) && price < *view.coins) {
      shopStep_ = ShopStep::None;
      shopped_ = leavingShop_ = true;
      return buy;
    }
    ++shopTab_;
    shopStep_ = ShopStep::OpenTab;
  }
  if (shopStep_ == ShopStep::OpenTab) {
    if (shopTab_ < settings_.gunTabs.size()) {
      if (const BotView::Button* tab = find(settings_.gunTabs[shopTab_])) {
        shopStep_ = ShopStep::ReadCard;
        return tab;
      }
    }
    shopStep_ = ShopStep::None;  // every gun seen, or the page is gone
    shopped_ = leavingShop_ = true;
  }
  if (leavingShop_) {
    if (const BotView::Button* back = find(settings_.backButton)) return back;
    leavingShop_ = false;  // the page is gone some other way
  }
  if (!shopped_ && view.coins) {
    const BotView::Button* weapons = find(settings_.weaponsButton);
    if (weapons && *view.coins > 0) {
      shopStep_ = ShopStep::OpenTab;
      shopTab_ = 0;
      return weapons;
    }
    if (weapons) shopped_ = true;  // no coins: nothing to buy
  }
  for (const std::string& label : settings_.buttonsToPress)
    if (const BotView::Button* b = find(label)) return b;
  return find(campaign_.nextButton());
}

void AutoplayBot::poll(engine::InputFrame& frame) {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  const BotView view = lookAtScene();
  if (view.scene != scene_) {
    scene_ = view.scene;
    followRoute(walkthroughFor(scene_));
  }
  frame = decide(view, rt ? rt->clock().unscaledDeltaTime : 0);
}

}  // namespace app
