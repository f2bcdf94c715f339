/*
 * Converts the wind-up time passed on by the gun's listener into motion of the model. The base
 * class subscribes on the first frame and forwards each value to the virtual Delay(), which only
 * stores a speed or a fraction; the subclasses' frame() then applies it to the transforms.
 */
#include "game/gunframework/delayed_weapon.h"

#include <algorithm>

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/fx/line_renderer.h"
#include "game/gunframework/gun_handler_listener.h"

GW_DEFINE_TYPE(DelayedWeapon) {
  t.field("tillShooting", &DelayedWeapon::tillShooting);
  t.method("Delay", &DelayedWeapon::Delay);
}

GW_DEFINE_TYPE(MinigunDelay) {
  t.base<DelayedWeapon>();
  t.field("minigunBarrel", &MinigunDelay::minigunBarrel);
  t.field("maxSpinSpeed", &MinigunDelay::maxSpinSpeed);
  t.field("speed", &MinigunDelay::speed);
}

GW_DEFINE_TYPE(BowAndArrowDelay) {
  t.base<DelayedWeapon>();
  t.field("TopStringPoint", &BowAndArrowDelay::TopStringPoint);
  t.field("StringPullBack", &BowAndArrowDelay::StringPullBack);
  t.field("BottomStringPoint", &BowAndArrowDelay::BottomStringPoint);
  t.field("zWhenPulled", &BowAndArrowDelay::zWhenPulled);
  t.field("startZ", &BowAndArrowDelay::startZ);
  t.field("percent", &BowAndArrowDelay::percent);
  t.field("lr", &BowAndArrowDelay::lr);
}

void DelayedWeapon::firstFrame() {
  auto* listener = getComponent<GunHandlerListener>();
  if (!listener) return;
  tillShooting = listener->getDelayTime();
  // The callback holds a checked handle, so a call that comes after this component is gone does
  // nothing.
  engine::Ref<DelayedWeapon> self(this);
  listener->onDelay.add([self](float t) {
    if (self) self->Delay(t);
  });
}

void MinigunDelay::Delay(float t) {
  // Avoids dividing by zero when the gun has no wind-up or no listener was found.
  if (tillShooting <= 0) return;
  // With tillShooting 2 and maxSpinSpeed 90, t = 0.5 gives a quarter of the wind-up, or 22.5
  // degrees per second.
  speed = std::clamp(t, 0.0f, tillShooting) / tillShooting * maxSpinSpeed;
}

void MinigunDelay::frame() {
  if (minigunBarrel) minigunBarrel->rotate(engine::vec3::right, speed * engine::deltaTime(), engine::Space::Self);
}

void BowAndArrowDelay::firstFrame() {
  // The base version makes the subscription; without it percent would stay at its set value.
  DelayedWeapon::firstFrame();
  // The rest position has to be read before frame() starts to overwrite the local z.
  if (StringPullBack) startZ = StringPullBack->localPosition().z;
  lr = getComponent<engine::LineRenderer>();
}

void BowAndArrowDelay::Delay(float t) {
  if (tillShooting <= 0) return;
  percent = std::clamp(t, 0.0f, tillShooting) / tillShooting;
}

void BowAndArrowDelay::frame() {
  if (!StringPullBack) return;
  if (lr && TopStringPoint && BottomStringPoint) {
    lr->setPositions({TopStringPoint->position(), StringPullBack->position(), BottomStringPoint->position()});
  }
  engine::Vec3 p = StringPullBack->localPosition();
  // Interpolates from the fixed rest z rather than the current one, so the point returns to rest
  // as percent falls to 0.
  p.z = engine::lerp(startZ, zWhenPulled, percent);
  StringPullBack->setLocalPosition(p);
}
