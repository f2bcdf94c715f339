// The bot's player limits: reaction time, turn speed and aim error (see PlayerLimits in app/bot.h),
// and its memory of enemies lost from sight.
#include <algorithm>
#include <cmath>

#include "app/bot.h"

namespace app {

BotView AutoplayBot::perceive(const BotView& seen, float dt) {
  const float reaction = std::max(0.0f, settings_.limits.reactionTime);
  clock_ += std::max(0.0f, dt);
  sights_.push_back({clock_, seen.enemies, seen.enemyUnderCrosshair});
  // Keep the newest sight that is at least a reaction time old, and everything after it.
  const float due = clock_ - reaction + 1e-4f;
  while (sights_.size() > 1 && sights_[1].at <= due) sights_.pop_front();
  BotView view = seen;
  const Sight& old = sights_.front();
  if (old.at <= due) {
    view.enemies = old.enemies;
    view.enemyUnderCrosshair = old.underCrosshair;
  } else {  // nothing seen long enough ago yet
    view.enemies.clear();
    view.enemyUnderCrosshair = false;
  }
  memory_.recall(view.enemies, view.fallenIds, view.eye, clock_);
  return view;
}

void AutoplayBot::addAimError(float& yawErr, float& pitchErr, float dt) {
  const PlayerLimits& l = settings_.limits;
  aimFor_ -= dt;
  if (aimFor_ <= 0) {
    auto next = [this] { return 2 * aimRandom_.value01() - 1; };  // -1..1
    aimYaw_ = l.aimError * next();
    aimPitch_ = 0.5f * l.aimError * next();
    aimFor_ = l.aimErrorPeriod;
  }
  yawErr += aimYaw_;
  pitchErr += aimPitch_;
}

void AutoplayBot::limitTurn(engine::ControllerDevice& d, float dt) const {
  // The stick turns the view by turnRate_ degrees per frame at full deflection.
  const float perFrame = settings_.limits.maxTurnSpeed * std::max(0.0f, dt);
  const float most = perFrame / std::max(0.2f, std::abs(turnRate_));
  d.rightStick.x = std::clamp(d.rightStick.x, -most, most);
  d.rightStick.y = std::clamp(d.rightStick.y, -most, most);
}

}  // namespace app
