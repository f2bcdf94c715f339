#include "app/bot.h"

#include <algorithm>
#include <cmath>

#include "app/hud_reading.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"

namespace app {
namespace {

using engine::Vec3;

constexpr float kDegrees = 57.29578f;

Vec3 flat(const Vec3& v) { return {v.x, 0, v.z}; }

float lengthOf(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The enemy a collider belongs to: the collider's object or one of its ancestors tagged "Enemy".
engine::SceneObject* enemyOf(engine::Collider* c) {
  for (engine::SceneObject* o = c ? &c->object() : nullptr; o; o = o->parent()) {
    if (o->compareTag("Enemy")) return o;
  }
  return nullptr;
}

// The solid collider of an enemy's body, or null once its body lets rays through (it is dead).
engine::Collider* bodyOf(engine::SceneObject& enemy) {
  for (engine::Collider* c : enemy.getComponentsInChildren<engine::Collider>()) {
    if (c->isActiveAndEnabled() && !c->isTrigger) return c;
  }
  return nullptr;
}

}  // namespace

BotView lookAtScene() {
  BotView view;
  if (engine::SceneObject* cam = engine::findWithTag("MainCamera")) {
    const engine::Transform& t = cam->transform();
    view.hasEye = true;
    view.eye = t.position();
    view.forward = t.forward();
    view.right = t.right();
  }
  if (engine::SceneObject* player = engine::findWithTag("Player")) view.feet = player->transform().position();
  if (view.hasEye) {
    engine::RaycastHit hit;
    view.enemyUnderCrosshair =
        engine::physics::raycast(view.eye, view.forward, &hit, 300) && enemyOf(hit.collider) != nullptr;
    for (engine::SceneObject* enemy : engine::findAllWithTag("Enemy")) {
      engine::Collider* body = bodyOf(*enemy);
      if (!body) continue;
      BotView::Enemy e;
      e.aimPoint = body->bounds().center;
      const Vec3 to = e.aimPoint - view.eye;
      e.distance = lengthOf(to);
      e.visible = engine::physics::raycast(view.eye, to, &hit, e.distance + 1) && enemyOf(hit.collider) == enemy;
      view.enemies.push_back(e);
    }
  }
  const HudReading hud = readHud();
  view.clip = hud.clip;
  view.reserve = hud.reserve;
  view.buttons = hud.buttons;
  for (engine::SceneObject* pickup : hud.ammoPickups) view.ammoPickups.push_back(pickup->transform().position());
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

engine::InputFrame AutoplayBot::decide(const BotView& view, float dt) {
  engine::InputFrame f;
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
  if (!view.hasEye) {
    lastStick_ = 0;
    haveLast_ = false;
  } else {
    learnTurnRate(view);
  }

  const BotView::Enemy* target = nullptr;
  for (const BotView::Enemy& e : view.enemies) {
    const bool better = !target || (e.visible != target->visible ? e.visible : e.distance < target->distance);
    if (better) target = &e;
  }
  const bool lowOnAmmo = view.reserve && *view.reserve < settings_.lowReserve && !view.ammoPickups.empty();
  const bool fighting = target && target->visible;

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
  } else if (target) {
    lookAt = Vec3{target->aimPoint.x, view.eye.y, target->aimPoint.z};
    forward = 1;
  }

  engine::ControllerDevice& d = f.device;
  float yawErr = 0, pitchErr = 0;
  if (view.hasEye && lookAt) {
    yawErr = yawError(view, *lookAt);
    pitchErr = pitchError(view, *lookAt);
    const float rate = std::abs(turnRate_) < 0.2f ? 0.2f : turnRate_;
    d.rightStick.x = std::clamp(0.8f * yawErr / rate, -1.0f, 1.0f);
    d.rightStick.y = std::clamp(0.8f * pitchErr / std::abs(rate), -1.0f, 1.0f);
    // Walk only roughly towards where the view points.
    if (std::abs(yawErr) > 60) forward = std::min(forward, 0.0f);
  } else if (view.hasEye) {
    // Nothing to do: level the view.
    pitchErr = pitchError(view, view.eye + flat(view.forward));
    d.rightStick.y = std::clamp(0.8f * pitchErr / std::max(0.2f, std::abs(turnRate_)), -1.0f, 1.0f);
  }
  lastStick_ = d.rightStick.x;

  // Stuck against cover while walking: step sideways for a while.
  const float moved = lengthOf(flat(view.feet - lastFeet_));
  lastFeet_ = view.feet;
  if (forward > 0 && dt > 0 && moved < 0.3f * dt) {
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

  // Fire at an enemy under the crosshair; with an empty magazine, holding fire starts the reload.
  const bool onTarget = view.enemyUnderCrosshair || (fighting && std::abs(yawErr) < settings_.aimTolerance &&
                                                     std::abs(pitchErr) < settings_.aimTolerance);
  const bool empty = view.clip && *view.clip == 0;
  const bool canReload = !view.reserve || *view.reserve > 0;
  if (view.clip) magazine_ = std::max(magazine_, *view.clip);
  if (onTarget && !(empty && !canReload)) d.action1.value = 1;
  if (empty && canReload) {
    d.action1.value = 1;
    d.action2.value = 1;
  } else if (!fighting && view.clip && canReload && *view.clip < magazine_ / 2) {
    d.action2.value = 1;  // top up between fights
  }

  // With nothing to fight, press the buttons that lead on.
  if (view.enemies.empty() && sinceButton_ >= settings_.buttonInterval && screenFor_ >= settings_.lookTime) {
    for (const std::string& wanted : settings_.buttonsToPress) {
      auto it = std::find_if(view.buttons.begin(), view.buttons.end(),
                             [&](const BotView::Button& b) { return b.label == wanted; });
      if (it == view.buttons.end()) continue;
      f.mousePosition = it->centre;
      f.mouseButtons = 1;
      f.keys.set(static_cast<size_t>(engine::KeyCode::Mouse0));
      lastClick_ = it->centre;
      clickedLastFrame_ = true;
      sinceButton_ = 0;
      break;
    }
  }
  return f;
}

void AutoplayBot::poll(engine::InputFrame& frame) {
  engine::Runtime* rt = engine::Runtime::currentOrNull();
  frame = decide(lookAtScene(), rt ? rt->clock().unscaledDeltaTime : 0);
}

}  // namespace app
