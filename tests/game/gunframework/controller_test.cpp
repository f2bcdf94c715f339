// The gun controller: fire modes, wind-up, spread, recoil, reloads, switching and guns added while
// playing, with scripted buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "game/gunframework/ammo_box_interactable.h"
#include "game/gunframework/gun_pickup.h"
#include "game/interaction/interactable.h"
#include "gun_rig.h"

namespace {

using ::testing::ElementsAre;
using Mode = GunObject::ShootType;
using Control = GunController::GunControlStatus;

// Plays a gun controller through scripted buttons and checks shots, ammunition, aim and switching.
// A test describes its guns with gun(), lets spawn() build the player around them and calls
// ready() to wait until the controller may act. It then presses buttons between frames and reads
// the results from the recorded shots, the handlers and the controller. Order matters: a gun's
// settings are made before spawn(), and a button has no effect until a frame has run.
class Controller : public GunRig {
 protected:
  // Gaps between the shots of `g`, in seconds.
  std::vector<float> gaps(const GunObject* g) const {
    std::vector<float> out;
    // A negative time means that no shot of this gun has been seen yet, so the first shot opens no
    // gap and n shots give n - 1 gaps.
    float last = -1;
    for (const auto& s : shots) {
      if (s.gun != g) continue;
      if (last >= 0) out.push_back(s.time - last);
      last = s.time;
    }
    return out;
  }
  void ready() {
    // Waits for the status, the fire timer and the running shot sequence together, because a gun
    // can be ready again while its fire interval is still running. A failed ASSERT leaves just
    // this helper, so the calling test goes on.
    ASSERT_TRUE(runUntil(
        [&] { return controller->status == Control::ready && controller->fireTimer <= 0 && !controller->shootingGun; },
        3));
  }
};

// One row of the fire mode table. The gap limits cover neighbouring shots; for a burst they hold
// within the burst only, and the test works out the pause between bursts itself.
struct FireMode {
  const char* what;
  Mode mode;
  float firerate;
  float hold;
  int shots;     // while the trigger is held for `hold` seconds
  float gapMin;  // between shots of one trigger sequence
  float gapMax;
};

class FireModes : public Controller, public ::testing::WithParamInterface<FireMode> {};

TEST_P(FireModes, HoldingTheTriggerFiresAtTheModesPace) {
  GunObject& g = gun("Gun");
  g.shooting = GetParam().mode;
  g.firerate = GetParam().firerate;
  // A clip of 100 keeps reloads out of the measurement, so the rounds missing at the end equal the
  // shots fired.
  g.ammoClip = 100;
  g.burstShot = 3;
  g.burstTime = 0.12f;
  spawn({&g});
  ready();
  holdFire(true);
  runFor(GetParam().hold, kDt);
  holdFire(false);
  EXPECT_EQ(shotsOf(&g), GetParam().shots);
  EXPECT_EQ(handler(0).ammoInClip, 100 - GetParam().shots);
  const auto between = gaps(&g);
  for (size_t i = 0; i < between.size(); ++i) {
    // A burst's third shot is followed by the pause until the next burst.
    const bool burstPause = GetParam().mode == Mode::burst && i % 3 == 2;
    // The fire interval counts from the first shot of a burst, so the pause is shorter than the
    // interval. With 0.5 s and shots at 0, 0.04 and 0.08 s, the next burst at 0.5 s leaves a gap
    // of 0.42 s, inside the limits of 0.38 and 0.54 s.
    const float lo = burstPause ? GetParam().firerate - 0.12f : GetParam().gapMin;
    const float hi = burstPause ? GetParam().firerate + 2 * kDt : GetParam().gapMax;
    EXPECT_GE(between[i], lo - 1e-4f) << "gap " << i;
    EXPECT_LE(between[i], hi + 1e-4f) << "gap " << i;
  }
}

// The shot counts follow from one second of holding. Automatic fire a frame late each time comes
// every 0.12 s, which fits nine shots; bursts start at 0 and 0.5 s, giving six; single shots at
// about 0, 0.4 and 0.8 s give three.
INSTANTIATE_TEST_SUITE_P(Table, FireModes,
                         testing::Values(
                             // automatic: one shot per fire interval, less than a frame late
                             FireMode{"automatic", Mode::auto_, 0.1f, 1.0f, 9, 0.1f, 0.1f + GunRig::kDt + 1e-3f},
                             // burst: three shots burstTime / 3 apart, then the fire interval from the first
                             FireMode{"burst", Mode::burst, 0.5f, 1.0f, 6, 0.04f, 0.04f + GunRig::kDt},
                             // single shots repeat while held, no faster than the fire interval and the recoil steps
                             FireMode{"single", Mode::semi, 0.4f, 1.0f, 3, 0.4f, 0.4f + 2 * GunRig::kDt}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Controller, AGunThatFiresOnReleaseWaitsForTheTriggerToComeUp) {
  GunObject& g = gun("Bow");
  g.fireWhenPressedUp = true;
  spawn({&g});
  ready();
  holdFire(true);
  runFor(1, kDt);
  EXPECT_EQ(shotsOf(&g), 0);
  holdFire(false);
  // The release is seen in a later frame, so the shot is looked for after two frames, and there
  // must be one, not a series.
  frames(2, kDt);
  EXPECT_EQ(shotsOf(&g), 1);
}

// One row of the wind-up table; both modes share the test's wind-up of 0.5 s and fire interval of
// 0.1 s.
struct WindUp {
  const char* what;
  Mode mode;
  float gapMin;  // between the shots that follow the first
  float gapMax;
};

class WindUps : public Controller, public ::testing::WithParamInterface<WindUp> {};

TEST_P(WindUps, TheTriggerMustBeHeldForTheWindUpBeforeAShot) {
  GunObject& g = gun("Minigun");
  g.shooting = GetParam().mode;
  g.fireDelay = 0.5f;
  g.fireCooldownSpeed = 2;
  g.firerate = 0.1f;
  g.ammoClip = 100;
  spawn({&g});
  ready();
  holdFire(true);
  // Fifteen frames of 0.02 s wind the gun up to 0.3 s, short of the 0.5 s it needs.
  frames(15, kDt);
  holdFire(false);
  EXPECT_NEAR(controller->fireDelayTimer, 0.3f, 1e-3);
  // Cooling at twice the speed takes 5 * 0.02 * 2 = 0.2 s off the timer, leaving 0.1 s.
  frames(5, kDt);
  EXPECT_NEAR(controller->fireDelayTimer, 0.1f, 1e-3) << "released, the wind-up falls at its cool-down speed";
  frames(5, kDt);
  // Another 0.2 s would take the timer to -0.1, so this also checks that it stops at 0.
  EXPECT_EQ(controller->fireDelayTimer, 0);
  EXPECT_EQ(shotsOf(&g), 0);
  // The measurement starts with the timer at 0, so the whole 0.5 s has to pass before the first
  // shot.
  const double start = rt.clock().time;
  holdFire(true);
  ASSERT_TRUE(runUntil([&] { return shotsOf(&g) == 1; }, 1));
  EXPECT_NEAR(shots.back().time - start, 0.5, kDt + 1e-3);
  runFor(1.5f, kDt);
  // An automatic gun keeps firing once wound up; single shots wind up again before each one.
  const auto between = gaps(&g);
  EXPECT_GE(between.size(), 2u);
  for (float gap : between) {
    EXPECT_GE(gap, GetParam().gapMin - 1e-4f);
    EXPECT_LE(gap, GetParam().gapMax + 1e-4f);
  }
}

// For single shots the wind-up of 0.5 s sets the pace, since it is longer than the fire interval;
// for automatic fire the interval of 0.1 s does.
INSTANTIATE_TEST_SUITE_P(Table, WindUps,
                         testing::Values(WindUp{"automatic", Mode::auto_, 0.1f, 0.1f + GunRig::kDt},
                                         WindUp{"single", Mode::semi, 0.5f, 0.5f + GunRig::kDt}),
                         [](const auto& info) { return std::string(info.param.what); });

// One row of the spread table: the pose as the number passed to PlayerStatusChange, whether the
// aim button is held, and the spread expected in the end.
struct Spread {
  const char* what;
  int playerStatus;
  bool aiming;
  float target;
};

class Spreads : public Controller, public ::testing::WithParamInterface<Spread> {};

TEST_P(Spreads, TheSpreadSettlesAtTheGunsSpreadForThePose) {
  GunObject& g = gun("Rifle");
  g.bulletSpread = 0.1f;
  g.aimFOV = 45;
  spawn({&g});
  controller->PlayerStatusChange(GetParam().playerStatus);
  holdAim(GetParam().aiming);
  // The spread moves towards its target over time, so it is given 4 s to settle before it is
  // compared.
  runFor(4, kDt);
  // Holding the button is not enough: poses numbered above crouching refuse to aim, and crosshair,
  // sway and field of view must then all keep their unaimed values.
  const bool aims = GetParam().aiming && GetParam().playerStatus <= static_cast<int>(Status::crouching);
  EXPECT_EQ(controller->isAiming(), aims);
  EXPECT_NEAR(controller->bulletSpread, GetParam().target, 1e-3);
  EXPECT_FLOAT_EQ(crosshair->crosshair.spread, aims ? 0.01f : controller->bulletSpread);
  EXPECT_EQ(crosshair->crosshair.hide, aims);
  EXPECT_FLOAT_EQ(sway->swayMultiplier, aims ? g.aimDownMultiplier : 1.0f);
  EXPECT_FLOAT_EQ(fov->adjustToFOV, aims ? g.aimFOV : fov->baseFOV);
}

// With a base spread of 0.1, aiming leaves a fifth (0.02) and crouching three quarters (0.075).
// Both together multiply to 0.1 * 0.2 * 0.75 = 0.015, while sprinting and sliding widen it by a
// quarter to 0.125.
INSTANTIATE_TEST_SUITE_P(Table, Spreads,
                         testing::Values(Spread{"standing", 0, false, 0.1f}, Spread{"aiming", 0, true, 0.02f},
                                         Spread{"crouching", 2, false, 0.075f}, Spread{"crouchedAim", 2, true, 0.015f},
                                         // sprinting and beyond cannot aim
                                         Spread{"sprinting", 3, true, 0.125f}, Spread{"sliding", 4, false, 0.125f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Controller, AGunThatFiresDuringItsWindUpTightensAsItWindsUp) {
  GunObject& g = gun("Bow");
  g.fireDelay = 1;
  g.canFireWhileDelayed = true;
  g.fireWhenPressedUp = true;
  g.bulletSpread = 0.1f;
  spawn({&g});
  ready();
  EXPECT_NEAR(controller->bulletSpread, 0.1f, 1e-4) << "no wind-up: the base spread";
  holdFire(true);
  // Half of the wind-up: 25 frames of 0.02 s make 0.5 s of the 1 s in fireDelay.
  frames(25, kDt);
  EXPECT_NEAR(controller->DelayPercent(), 0.5f, 1e-3);
  // The spread follows the wind-up of the frame before: 24 of 50 frames.
  const float p = 0.48f;
  // The wind-up counts twice, once in the target and once in the step towards it. At p = 0.48 the
  // target is 0.1 * (4 - 1.44) / 4 = 0.064, and going 0.48 of the way from 0.1 gives about 0.0827.
  EXPECT_NEAR(controller->bulletSpread, 0.1f + (0.1f * (4 - 3 * p) / 4 - 0.1f) * p, 1e-4);
  // Thirty more frames make 55, past the 50 of a full wind-up, where p = 1 and the formula above
  // gives 0.1 / 4.
  runFor(0.6f, kDt);
  EXPECT_NEAR(controller->bulletSpread, 0.1f / 4, 1e-3) << "full wind-up: a quarter of the spread";
}

TEST_F(Controller, RecoilKicksTheViewAndTheModelWhileFiringAndTheModelSettlesAfter) {
  GunObject& g = gun("Rifle");
  g.shooting = Mode::auto_;
  g.firerate = 0.1f;
  // At ten shots a second, 30 rounds last beyond the second of firing, so no reload interrupts the
  // recoil.
  g.ammoClip = 30;
  g.recoil.yRecoil.graph = engine::Curve::linear(0, 1, 1, 2);
  g.recoil.zRecoil.graph = engine::Curve::constant(0.5f);
  spawn({&g});
  ready();
  // Recoil must go into _mouseAbsolute and leave targetDirection alone; the value kept here is
  // compared again at the end.
  const float pitch = look->targetDirection.y;
  holdFire(true);
  runFor(0.5f, kDt);
  // Taken as an absolute value, so the test asks how far the view was kicked and not in which
  // direction.
  const float kicked = std::abs(look->_mouseAbsolute.y);
  EXPECT_GT(kicked, 1.0f) << "the view climbs with every shot";
  EXPECT_GT(handler(0).recoil.z, 0.0f);
  runFor(0.5f, kDt);
  EXPECT_GT(std::abs(look->_mouseAbsolute.y), kicked) << "and keeps climbing while firing";
  holdFire(false);
  runFor(1, kDt);
  EXPECT_NEAR(handler(0).recoil.z, 0, 1e-3) << "the model returns to rest";
  EXPECT_FLOAT_EQ(look->targetDirection.y, pitch);
}

TEST_F(Controller, AnEmptiedAutomaticGunReloadsByItselfOnceThePlayerMayReload) {
  GunObject& g = gun("Rifle");
  g.shooting = Mode::auto_;
  g.firerate = 0.1f;
  g.ammoClip = 5;
  g.startingClips = 2;
  spawn({&g});
  ready();
  holdFire(true);
  ASSERT_TRUE(runUntil([&] { return handler(0).ammoInClip == 0; }, 2));
  // An emptied gun is noted here by its inventory index, and the reload starts only once the
  // player's pose allows it.
  EXPECT_THAT(controller->autoReloadGun, ElementsAre(0));
  // The pose changes with no frame in between, so the owed reload gets no chance to start first.
  // The trigger stays held through the slide and the reload.
  controller->PlayerStatusChange(static_cast<int>(Status::sliding));
  runFor(0.5f, kDt);
  EXPECT_FALSE(handler(0).isReloading()) << "no reload while sliding";
  EXPECT_EQ(shotsOf(&g), 5) << "a gun owed a reload never fires";
  controller->PlayerStatusChange(static_cast<int>(Status::walking));
  frames(1, kDt);
  EXPECT_TRUE(handler(0).isReloading());
  EXPECT_THAT(controller->autoReloadGun, testing::IsEmpty());
  ASSERT_TRUE(runUntil([&] { return handler(0).ammoInClip == 5; }, 2));
  // Two starting clips of 5 give a reserve of 10, and the reload takes 5 of them.
  EXPECT_EQ(handler(0).totalAmmo, 5);
  ASSERT_TRUE(runUntil([&] { return shotsOf(&g) == 6; }, 1)) << "still held, it fires again";
}

TEST_F(Controller, TheReloadButtonReloadsAGunThatIsNotFullAndPlaysTheReloadSound) {
  GunObject& g = gun("Pistol");
  engine::AudioClip mag;
  mag.length = 1;
  g.reloadSFX = &mag;
  spawn({&g});
  ready();
  input->tap(engine::KeyCode::R);
  frames(2, kDt);
  EXPECT_FALSE(handler(0).isReloading()) << "a full clip needs no reload";
  // Eight rounds short of the full clip of 12, so this time the button has something to do.
  handler(0).ammoInClip = 4;
  input->tap(engine::KeyCode::R);
  frames(1, kDt);
  EXPECT_TRUE(handler(0).isReloading());
  EXPECT_EQ(source->clip, &mag);
  EXPECT_TRUE(source->isPlaying());
  // The trigger is held for the whole reload. The wait below ends in the frame that fills the
  // clip, before the gun gets a chance to fire.
  holdFire(true);
  ASSERT_TRUE(runUntil([&] { return handler(0).ammoInClip == 12; }, 2));
  EXPECT_EQ(shotsOf(&g), 0) << "no shots while reloading";
  EXPECT_NEAR(rt.clock().time, 0.02 + 1.5, 0.2) << "the reload motion's event fills the clip";
  // Only the missing rounds leave the reserve: 12 - 4 = 8, so 28 remain.
  EXPECT_EQ(handler(0).totalAmmo, 36 - 8);
}

TEST_F(Controller, EachGunKeepsItsAmmunitionAcrossPutAwayAndTakeOut) {
  GunObject& pistol = gun("Pistol");
  GunObject& rifle = gun("Rifle");
  rifle.shooting = Mode::auto_;
  rifle.ammoClip = 30;
  spawn({&pistol, &rifle});
  // The first round fires three shots from the pistol and scrolls to the rifle; the second fires
  // five from the rifle and scrolls past the end, back to the pistol.
  for (int n : {3, 5}) {
    ready();
    for (int i = 0; i < n; ++i) {
      holdFire(true);
      // The trigger is down for a single frame, and ready() then waits out the fire interval, so
      // each press costs one round even on the automatic rifle.
      frames(1, kDt);
      holdFire(false);
      ready();
    }
    input->scroll(1);
    frames(1, kDt);
  }
  ready();
  EXPECT_EQ(controller->selectedGun, 0);
  EXPECT_EQ(handler(0).ammoInClip, 12 - 3);
  EXPECT_EQ(handler(1).ammoInClip, 30 - 5);
  EXPECT_EQ(handler(0).totalAmmo, 36);
}

// One row of the switching table: the gun held at first, the wheel notches and the gun expected in
// hand at the end.
struct Scroll {
  const char* what;
  int from;
  std::vector<float> notches;  // one per frame, while the first switch runs
  int to;
};

class Switching : public Controller, public ::testing::WithParamInterface<Scroll> {};

TEST_P(Switching, TheScrollWheelWrapsAndWhileSwappingOnlyMovesTheTarget) {
  GunObject& a = gun("A");
  GunObject& b = gun("B");
  GunObject& c = gun("C");
  spawn({&a, &b, &c}, GetParam().from);
  ready();
  for (float n : GetParam().notches) {
    input->scroll(n);
    frames(1, kDt);
  }
  // The switch must still be running after the last notch, or the second notch would have started
  // a new switch instead of moving the target of the first.
  EXPECT_EQ(controller->status, Control::swapping);
  ready();
  EXPECT_EQ(controller->selectedGun, GetParam().to);
  // Whatever was passed on the way, just the final gun may be active; one left on would show two
  // guns at once.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(handler(i).object().activeSelf(), i == GetParam().to) << i;
  EXPECT_EQ(ui->currentGun.get(), &handler(GetParam().to));
}

// With three guns, one up from index 2 wraps to 0 and one down from 0 wraps to 2. Two notches up
// from 0 go through 1 to 2, and up then down from 1 ends where it began.
INSTANTIATE_TEST_SUITE_P(Table, Switching,
                         testing::Values(Scroll{"upFromTheLast", 2, {1}, 0}, Scroll{"downFromTheFirst", 0, {-1}, 2},
                                         Scroll{"twiceWhileSwapping", 0, {1, 1}, 2},
                                         Scroll{"thereAndBack", 1, {1, -1}, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Controller, WithoutAHudTheControllerStillFiresAimsAndReloads) {
  GunObject& g = gun("Pistol");
  // The last argument leaves out the HUD. The controller is expected to log this once and carry
  // on.
  spawn({&g}, 0, 1.5f, false);
  EXPECT_EQ(engine::log::count("GunControllerUI not found, please add PlayerUI prefab"), 1);
  ready();
  holdFire(true);
  frames(1, kDt);
  holdFire(false);
  EXPECT_EQ(shotsOf(&g), 1);
  holdAim(true);
  frames(2, kDt);
  EXPECT_TRUE(controller->isAiming());
  holdAim(false);
  ready();
  // The shot above left the clip one round short; with a full clip the button would be ignored.
  input->tap(engine::KeyCode::R);
  frames(1, kDt);
  EXPECT_TRUE(handler(0).isReloading());
}

TEST_F(Controller, APickedUpGunIsAddedAndTakenOutAndPickingItUpAgainUpdatesItInPlace) {
  GunObject& pistol = gun("Pistol");
  GunObject& minigun = gun("Minigun");
  minigun.ammoClip = 100;
  minigun.startingClips = 2;
  spawn({&pistol});
  ready();
  auto& pickup = engine::SceneObject::create("GunPickup_Minigun");
  auto& use = pickup.addComponent<Interactable>();
  pickup.addComponent<GunPickup>().pickupThisGun = &minigun;
  // The pickup is wired as a scene would do it: the event holds a component and a method name, and
  // Interact() has to find and call the method by that name.
  engine::PersistentCall call;
  call.component = pickup.getComponent<GunPickup>();
  call.method = "PickupAndGivePlayerGun";
  use.onInteract.calls.push_back(call);
  frames(1, kDt);
  use.Interact();
  // The pickup is removed by the time this frame ends, so the search by name below finds nothing.
  frames(1, kDt);
  EXPECT_FALSE(engine::findObject("GunPickup_Minigun")) << "the pickup is used up";
  ready();
  ASSERT_EQ(controller->gunInventory.size(), 2u);
  EXPECT_EQ(controller->selectedGun, 1);
  GunHandler& added = handler(1);
  EXPECT_EQ(added.gun, &minigun);
  EXPECT_EQ(added.object().name(), "Minigun");
  EXPECT_EQ(added.transform().parent(), &controller->transform());
  // An ASSERT, because the next line follows the reference.
  ASSERT_TRUE(added.handIKTarget);
  EXPECT_EQ(added.handIKTarget->object().name(), "IK_Hand");
  EXPECT_EQ(added.ammoInClip, 100);
  // Two starting clips of 100 rounds.
  EXPECT_EQ(added.totalAmmo, 200);
  EXPECT_FALSE(handler(0).object().activeSelf());
  // A partly used clip makes the refill visible later: without this the clip would be 100 either
  // way.
  added.ammoInClip = 7;
  input->scroll(1);
  frames(1, kDt);
  ready();
  // The gun is already owned, so it must not be added twice: the inventory stays at two, the
  // existing handler is refilled, and the minigun is taken out again although the pistol was in
  // hand.
  minigun.AddTempGunToPlayer();
  ready();
  EXPECT_EQ(engine::log::count("Already have gun named : Minigun [UPDATING GUN]"), 1);
  EXPECT_EQ(controller->gunInventory.size(), 2u);
  EXPECT_EQ(controller->selectedGun, 1);
  EXPECT_EQ(added.ammoInClip, 100) << "updated in place and refilled";
}

TEST_F(Controller, AnAmmunitionBoxRefillsEveryReserveAndTheClipOfAGunWithoutReserve) {
  GunObject& pistol = gun("Pistol");
  GunObject& sidearm = gun("Sidearm");
  // A negative number of clips means a gun without reserve. Its total stays 0, so the box can only
  // help it by filling the clip.
  sidearm.startingClips = -1;
  spawn({&pistol, &sidearm});
  auto& box = engine::SceneObject::create("AmmoBox").addComponent<AmmoBoxInteractable>();
  frames(1, kDt);
  handler(0).ammoInClip = 2;
  handler(0).totalAmmo = 1;
  handler(1).ammoInClip = 0;
  box.Interact();
  EXPECT_EQ(handler(0).ammoInClip, 2) << "the clip stays as it is";
  // Back to three clips of 12, whatever was left before.
  EXPECT_EQ(handler(0).totalAmmo, 36);
  EXPECT_EQ(handler(1).ammoInClip, 12);
  EXPECT_EQ(handler(1).totalAmmo, 0);
}

TEST_F(Controller, ABurstThatEmptiesTheClipFinishesItsCountAndTheReloadTakesTheDifference) {
  GunObject& g = gun("Burst");
  g.shooting = Mode::burst;
  g.burstShot = 3;
  g.burstTime = 0.3f;
  // The clip is smaller than the burst on purpose: the third shot has no round left to use.
  g.ammoClip = 2;
  g.startingClips = 2;
  spawn({&g});
  ready();
  holdFire(true);
  frames(1, kDt);
  holdFire(false);
  frames(5, kDt);  // the second shot, 0.1 s after the first
  EXPECT_EQ(shotsOf(&g), 2);
  frames(1, kDt);
  EXPECT_EQ(shotsOf(&g), 3) << "with the clip empty, the last shot follows one frame later";
  EXPECT_EQ(handler(0).ammoInClip, -1);
  EXPECT_THAT(controller->autoReloadGun, ElementsAre(0));
  // The reload has to make up the round below zero as well: from -1 to 2 takes 3 of the 4 in
  // reserve and leaves 1.
  ASSERT_TRUE(runUntil([&] { return handler(0).ammoInClip == 2; }, 3));
  EXPECT_EQ(handler(0).totalAmmo, 4 - 3);
}

TEST_F(Controller, WithToggledAimingEachPressFlipsTheAim) {
  GunObject& g = gun("Rifle");
  spawn({&g});
  controller->toggleADS = true;
  ready();
  auto press = [&] {
    // One press is a frame with the button down and two with it up, so the second press counts as
    // a new one and not as holding on.
    holdAim(true);
    frames(1, kDt);
    holdAim(false);
    frames(2, kDt);
  };
  press();
  EXPECT_TRUE(controller->isAiming()) << "stays aimed after the button is up";
  press();
  EXPECT_FALSE(controller->isAiming());
}

TEST_F(Controller, AGunGivenToEmptyHandsIsTakenOutAtOnce) {
  GunObject& g = gun("Minigun");
  // Starts with no guns and nothing selected, so there is no gun to put away before the new one
  // can be taken out.
  spawn({}, -1);
  EXPECT_EQ(controller->status, Control::none);
  g.AddTempGunToPlayer();
  ready();
  EXPECT_EQ(controller->selectedGun, 0);
  EXPECT_TRUE(handler(0).object().activeSelf());
  holdFire(true);
  frames(1, kDt);
  EXPECT_EQ(handler(0).ammoInClip, 11) << "it fires";
}

TEST_F(Controller, TheArmsLowerWhileAimingThroughTheirCrouchParameter) {
  engine::AnimationControllerAsset arms;
  // Both parameters are declared because the controller is expected to drive them: "crouch"
  // follows crouchValue and "walking" stays false for a player who stands still.
  arms.parameters = {{"walking", engine::ParameterType::Bool, 0}, {"crouch", engine::ParameterType::Float, 0}};
  arms.layers.resize(1);
  arms.layers[0].states.resize(1);
  arms.layers[0].states[0].name = "Arms";
  GunObject& g = gun("Rifle");
  spawn({&g});
  auto& animator = controller->object().addComponent<engine::AnimationController>();
  animator.controller = &arms;
  controller->globalGunAni = &animator;
  holdAim(true);
  runFor(1, kDt);
  // The value eases towards its end, so after a second it is only required to be most of the way
  // there.
  EXPECT_GT(controller->crouchValue, 0.8f);
  EXPECT_FLOAT_EQ(animator.getFloat("crouch"), controller->crouchValue);
  EXPECT_FALSE(animator.getBool("walking"));
  holdAim(false);
  runFor(1, kDt);
  EXPECT_LT(controller->crouchValue, 0.2f);
  EXPECT_FLOAT_EQ(animator.getFloat("crouch"), controller->crouchValue);
}

TEST_F(Controller, AGunPutAwayAfterTheControllerIsGoneEndsItsMotionQuietly) {
  GunObject& a = gun("A");
  GunObject& b = gun("B");
  spawn({&a, &b});
  ready();
  input->scroll(1);
  frames(1, kDt);
  ASSERT_EQ(handler(0).status, GunHandler::GunStatus::putAway);
  // The handler is fetched while the controller still exists, because the last check has to reach
  // it afterwards.
  GunHandler* outgoing = &handler(0);
  // Only the component is destroyed, in the middle of the switch. When the put-away motion ends,
  // there is no controller left to carry on with, so the outgoing gun keeps its status and nothing
  // may fail.
  engine::destroy(*controller);
  runFor(1, kDt);  // past the end of the put-away motion
  EXPECT_EQ(outgoing->status, GunHandler::GunStatus::putAway);
}

}  // namespace
