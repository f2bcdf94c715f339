// The weapon in hand: its state machine under scripted input and the animation parameters it drives,
// reload accounting, the magazine counters, its timed routines, the ammunition label and the pickup.
#include "game/weapons/gun_controller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type.h"
#include "engine/fx/camera.h"
#include "engine/fx/screen.h"
#include "engine/physics/collider.h"
#include "engine/ui/gui.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/inspect_manager.h"
#include "game/player/player_movement.h"
#include "game/weapons/ammo.h"
#include "game/weapons/grenade_slot.h"
#include "support/weapon_fixture.h"

namespace {

using engine::KeyCode;
using engine::SceneObject;
using engine::Vec3;
using gwtest::WeaponTest;

// No frame is run here: the fixture has already run the first one, and the test reads what it
// left.
TEST_F(WeaponTest, FirstFrameFillsTheMagazineFromTheAssetAndTurnsTheWeapon) {
  EXPECT_EQ(gun->clip, 30);
  EXPECT_EQ(gun->AmmoReserve, 300);
  EXPECT_EQ(gun->damage, 40);
  EXPECT_EQ(gun->mainCamera.get(), camera);
  EXPECT_NEAR(weaponObject->transform().localEulerAngles().y, 180, 1e-3);
}

// A reload moves the smaller of the free space and the reserve, and takes the same number from the
// asset. With 12 of 30 in the magazine and 100 in reserve, 18 move: 30, 82, and 282 from 300. A
// full magazine moves nothing. In the last case 30 move but the asset holds 10, so it stops at 0
// instead of going negative.
TEST_F(WeaponTest, MagazineReloadAccounting) {
  struct Case {
    int clip, reserve, asset;
    int wantClip, wantReserve, wantAsset;
  };
  for (const Case& c : {Case{0, 5, 300, 5, 0, 295}, Case{12, 100, 300, 30, 82, 282}, Case{30, 10, 3, 30, 10, 3},
                        Case{0, 400, 10, 30, 370, 0}}) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    // Reset for each case, because AddAmmo writes the asset as well as the weapon.
    asset.AmmoReserve = c.asset;
    gun->AddAmmo();
    EXPECT_EQ(gun->clip, c.wantClip) << c.clip << "/" << c.reserve;
    EXPECT_EQ(gun->AmmoReserve, c.wantReserve) << c.clip << "/" << c.reserve;
    EXPECT_EQ(asset.AmmoReserve, c.wantAsset) << c.clip << "/" << c.reserve;
  }
}

// Each call loads one shell, and the loop ends for either of two reasons: 7 + 1 fills the magazine
// of 8, and 3 + 1 uses the last shell in reserve. With 2 + 1 neither holds, so the loop goes on.
TEST_F(WeaponTest, ShotgunShellsEndTheLoopWhenFullOrOut) {
  struct Case {
    int clip, reserve;
    int wantClip, wantReserve;
    bool ends;
  };
  gun->AmmoQuantity = 8;
  for (const Case& c : {Case{7, 10, 8, 9, true}, Case{3, 1, 4, 0, true}, Case{2, 5, 3, 4, false}}) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    // Starts inside the loop with the end not yet asked for, so a call that changes neither flag
    // is told apart from one that ends the loop.
    gun->ReloadLoop = true;
    gun->EndReload = false;
    asset.AmmoReserve = 60;
    gun->AddShotgunAmmo();
    EXPECT_EQ(gun->clip, c.wantClip);
    EXPECT_EQ(gun->AmmoReserve, c.wantReserve);
    EXPECT_EQ(gun->EndReload, c.ends);
    EXPECT_EQ(gun->ReloadLoop, !c.ends);
    EXPECT_EQ(asset.AmmoReserve, 60);  // shells never touch the asset
  }
}

TEST_F(WeaponTest, ReloadRequests) {
  // Reload pressed with a full magazine: no reload, idle.
  input->device().action2.value = 1;
  // The fixture leaves the magazine full at 30, which is why this first request is refused.
  frames(1);
  EXPECT_FALSE(gun->Reload);
  EXPECT_TRUE(gun->Idle);
  // Part-full magazine: reload.
  gun->clip = 12;
  // The button is still held from before, so the magazine's level is the one thing that changed.
  frames(1);
  EXPECT_TRUE(gun->Reload);
  input->device().action2.value = 0;
  // An empty reserve clears the reload flags every frame.
  gun->AmmoReserve = 0;
  // Raised by hand, since the frame has to clear a flag that is already set and not merely avoid
  // setting it.
  gun->EmptyReload = true;
  frames(1);
  EXPECT_FALSE(gun->Reload);
  EXPECT_FALSE(gun->EmptyReload);
  EXPECT_TRUE(gun->Idle);
}

// One frame with the fire button held for each row. The magazine is looked at first and the
// reserve second: 0 with 5 in reserve asks for the empty reload, 0 with 0 marks the weapon empty
// and dry-fires. Single fire raises AltFire in place of Fire, and sprinting wins over both.
TEST_F(WeaponTest, FireHeldTable) {
  struct Case {
    const char* what;
    int clip, reserve;
    bool singleFire, trueValue, sprint;
    bool fire, altFire, emptyReload, isEmpty, dryFire, fastMove;
  };
  for (const Case& c : {
           Case{"automatic fire", 10, 100, false, false, false, true, false, false, false, false, false},
           Case{"single fire", 10, 100, true, false, false, false, true, false, false, false, false},
           Case{"empty magazine reloads", 0, 5, false, false, false, false, false, true, false, false, false},
           Case{"both empty dry-fires", 0, 0, false, false, false, false, false, false, true, true, false},
           Case{"sprint suppresses fire", 10, 100, false, false, true, false, false, false, false, false, true},
       }) {
    gun->clip = c.clip;
    gun->AmmoReserve = c.reserve;
    gun->singleFireWeapon = c.singleFire;
    // Flags keep their value between frames, so a result from one row would pass for a result of
    // the next if they were not cleared.
    gun->Fire = gun->AltFire = gun->EmptyReload = gun->isEmpty = gun->DryFire = gun->FastMove = false;
    hold(true);
    // The right trigger is the sprint control, written on every row so that the sprint of one row
    // cannot carry over to another.
    input->device().rightTrigger.value = c.sprint ? 1.0f : 0.0f;
    frames(1);
    EXPECT_EQ(gun->Fire, c.fire) << c.what;
    EXPECT_EQ(gun->AltFire, c.altFire) << c.what;
    EXPECT_EQ(gun->EmptyReload, c.emptyReload) << c.what;
    EXPECT_EQ(gun->isEmpty, c.isEmpty) << c.what;
    EXPECT_EQ(gun->DryFire, c.dryFire) << c.what;
    EXPECT_EQ(gun->FastMove, c.fastMove) << c.what;
  }
}

TEST_F(WeaponTest, TrueValueCountsAsHeldAndReleased) {
  // Nobody touches the fire button: the flag by itself makes both mouse_0() and mouseUp_0() true.
  // The order of the steps inside the update therefore decides the result, and swapping them would
  // leave Fire cleared. The scope depends on this to fire the weapon.
  gun->TrueValue = true;
  frames(1);
  // Step 7 cleared Fire as "released", step 10 raised it again as "held".
  EXPECT_TRUE(gun->Fire);
  EXPECT_TRUE(gun->mouse_0());
  EXPECT_TRUE(gun->mouseUp_0());
}

TEST_F(WeaponTest, ShotgunAlternateModeIgnoresXWhileSprinting) {
  gun->IsShotgun = true;
  gun->HasAlternateFireMode = true;
  input->device().rightTrigger.value = 1;
  // FastMove has to be up before X is tapped, since the tap is judged against it; the assertion
  // makes sure the test really starts from a sprint.
  frames(1);
  ASSERT_TRUE(gun->FastMove);
  input->tap(KeyCode::X);
  frames(1);
  EXPECT_FALSE(gun->SwitchToAlt2);
  EXPECT_FALSE(gun->AlternateTo);
  input->device().rightTrigger.value = 0;
  // A frame without the trigger lowers FastMove first. The second tap then differs from the first
  // in nothing but the sprint.
  frames(1);
  input->tap(KeyCode::X);
  frames(1);
  // A shotgun uses SwitchToAlt2 and AlternateTo; other weapons use SwitchToAlt1 and AltToAndFrom.
  EXPECT_TRUE(gun->SwitchToAlt2);
  EXPECT_TRUE(gun->AlternateTo);
}

TEST_F(WeaponTest, MagazineCounters) {
  // The counters take rounds only while fire is held, so the weapon needs a frame to see the
  // button before they are called.
  hold(true);
  frames(1);
  gun->clip = 10;
  // Automatic fire takes a round on every second call: four calls bring 10 down to 8. The
  // single-fire counter takes one on each call.
  for (int i = 0; i < 4; ++i) gun->AutoFireAmmoCounter();
  EXPECT_EQ(gun->clip, 8);
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 7);
  gun->clip = 0;
  // Two calls, because one of any two in a row is the one that would take a round; a single call
  // could pass without testing the floor at 0.
  gun->AutoFireAmmoCounter();
  gun->AutoFireAmmoCounter();
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 0);
  hold(false);
  frames(1);
  gun->clip = 10;
  for (int i = 0; i < 4; ++i) gun->AutoFireAmmoCounter();
  gun->SingleFireAmmoCounter();
  EXPECT_EQ(gun->clip, 10);
}

TEST_F(WeaponTest, AmmunitionPickupByWeaponTag) {
  // The pickup is told who touched it by collider, so the player needs one.
  auto& playerBody = player->addComponent<engine::SphereCollider>();
  struct Case {
    const char* tag;
    int reserve;
  };
  for (const Case& c : {Case{"Sniper", 200}, Case{"MachineGun", 500}, Case{"Assault", 400},
                        Case{"AutomaticPistol", 800}, Case{"ShotGun", 150}, Case{"SubMachineGun", 200}}) {
    weaponObject->setTag(c.tag);
    // 350 is none of the expected amounts, so each row must really write the reserve. The pickup
    // replaces it and does not add to it: a sniper rifle goes down from 350 to 200.
    gun->AmmoReserve = 350;
    gun->isEmpty = true;
    gun->Reload = false;
    auto& pickup = SceneObject::create("AmmoPickup").addComponent<Ammo>();
    engine::Ref<SceneObject> pickupObject(pickup.object());
    // Calls the handler directly; no physics contact is needed.
    pickup.triggerEntered(playerBody);
    EXPECT_EQ(gun->AmmoReserve, c.reserve) << c.tag;
    EXPECT_TRUE(gun->Reload);
    EXPECT_FALSE(gun->isEmpty);
    // The reserve changes within the call, but the pickup's removal is checked a frame later.
    frames(1);
    EXPECT_FALSE(pickupObject) << "the pickup is used up";
  }
  // An unknown weapon leaves the pickup for later; other colliders pass through.
  weaponObject->setTag("Launcher");
  auto& pickup = SceneObject::create("AmmoPickup").addComponent<Ammo>();
  engine::Ref<SceneObject> pickupObject(pickup.object());
  gun->AmmoReserve = 7;
  pickup.triggerEntered(playerBody);
  auto& stranger = SceneObject::create("Crate").addComponent<engine::BoxCollider>();
  // The weapon is a known one again, so if the crate's touch is ignored it is because of the
  // collider and not the tag.
  weaponObject->setTag("Sniper");
  pickup.triggerEntered(stranger);
  frames(1);
  EXPECT_TRUE(pickupObject);
  EXPECT_EQ(gun->AmmoReserve, 7);
  // One message, from the unknown weapon; the crate was turned away before the weapon was looked
  // at.
  EXPECT_EQ(engine::log::count("no GUN"), 1);
}

// ---- the animation parameters --------------------------------------------------------------------

// One frame of the weapon from a given input: which of the controller's parameters it raises, which it
// lowers, and which it leaves as they were. Each parameter starts the frame at the opposite value.
struct ParameterCase {
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture and get the weapon and
  // the input handed to them.
  void (*arrange)(Gun_Controller&, engine::ScriptedInput&);
  std::vector<const char*> raised;
  std::vector<const char*> lowered;
  // Empty by default, so that rows with nothing to keep can leave it out.
  std::vector<const char*> kept = {};
  // Input changed before a second frame, whose result is checked instead.
  void (*then)(Gun_Controller&, engine::ScriptedInput&) = nullptr;
};

void PrintTo(const ParameterCase& c, std::ostream* os) { *os << c.what; }

class AnimationParameterTest : public WeaponTest, public ::testing::WithParamInterface<ParameterCase> {
 protected:
  AnimationParameterTest() {
    // The mover whose crouch and jump flags the weapon reads (its own updates do not run here).
    body = &SceneObject::create("Body").addComponent<PlayerMovement>();
    body->setEnabled(false);
    // The weapon reads Jumping and isCrouching through this pointer; the tests set them on the
    // body by hand.
    gun->Player = body;
  }
  PlayerMovement* body = nullptr;
};

TEST_P(AnimationParameterTest, OneFrameSetsTheParametersOfItsFlags) {
  const ParameterCase& c = GetParam();
  // Rows with a second step play the first one in a frame of its own, so that the checked frame
  // starts with, say, a key already held.
  if (c.then) {
    c.arrange(*gun, *input);
    frames(1);
  }
  // Every parameter starts at the value the frame must change, so one that is not written fails.
  // Those to be kept start true, which shows that nobody lowers them.
  for (const char* p : c.raised) animator->setBool(p, false);
  for (const char* p : c.lowered) animator->setBool(p, true);
  for (const char* p : c.kept) animator->setBool(p, true);
  if (c.then) {
    c.then(*gun, *input);
  } else {
    c.arrange(*gun, *input);
  }
  // Exactly one frame: a second could hide a parameter that is set late or changed back.
  frames(1);
  for (const char* p : c.raised) EXPECT_TRUE(animator->getBool(p)) << c.what << ": " << p;
  for (const char* p : c.lowered) EXPECT_FALSE(animator->getBool(p)) << c.what << ": " << p;
  for (const char* p : c.kept) EXPECT_TRUE(animator->getBool(p)) << c.what << ": " << p;
}

// Each row lists, after its input, what is raised, lowered and kept. In the zoomed row Fire,
// Reload and Jump stay true, because the Idle row that would lower them is skipped while zoomed. A
// new parameter has to be added to the rows by hand to be checked.
INSTANTIATE_TEST_SUITE_P(
    Weapon, AnimationParameterTest,
    ::testing::
        Values(
            ParameterCase{
                "released, not zoomed: the Idle row",
                [](Gun_Controller&, engine::ScriptedInput&) {},
                {"Idle"},
                {"Fire", "Reload", "Move", "DryFire", "Jump", "Crouch", "GrenadeThrow", "Select", "AltToAndFrom"}},
            ParameterCase{"fire held: the Fire row clears Idle",
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.device().action1.value = 1; },
                          {"Fire"},
                          {"Idle", "Move", "Reload", "Select", "ZoomFire", "EmptyReload"}},
            ParameterCase{"zoomed: no Idle row",
                          [](Gun_Controller& g, engine::ScriptedInput&) { g.ZoomCrouch = true; },
                          {"ZoomCrouch"},
                          {"ZoomIdle"},
                          {"Fire", "Reload", "Jump"}},
            ParameterCase{"walking",
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.device().direction.y = 1; },
                          {"Move"},
                          {"Idle", "Fire", "Reload", "DryFire"}},
            ParameterCase{"reload with a part-full magazine",
                          [](Gun_Controller& g, engine::ScriptedInput& in) {
                            // 12 of 30: a full magazine would refuse the reload and leave the
                            // weapon idle.
                            g.clip = 12;
                            in.device().action2.value = 1;
                          },
                          {"Reload"},
                          {"Idle", "Fire", "Move", "EmptyReload", "ZoomIdle"}},
            ParameterCase{"the 0 key puts the weapon away",
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.tap(KeyCode::Alpha0); },
                          {"PutAway"},
                          {"Fire", "Idle", "Select", "FastMove"}},
            ParameterCase{"the keypad 0 key too",
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.tap(KeyCode::Keypad0); },
                          {"PutAway"},
                          {"Idle", "Select"}},
            ParameterCase{"Space held when the body takes off",
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.press(KeyCode::Space); },
                          {"Jump"},
                          {"Idle"},
                          {},
                          [](Gun_Controller& g, engine::ScriptedInput&) { g.Player->Jumping = true; }},
            ParameterCase{"Space released ends the jump",
                          [](Gun_Controller& g, engine::ScriptedInput& in) {
                            // The body keeps jumping during the second frame, so it is the release
                            // of Space that ends the animation and not the landing.
                            g.Player->Jumping = true;
                            in.press(KeyCode::Space);
                          },
                          {"Idle"},
                          {"Jump"},
                          {},
                          [](Gun_Controller&, engine::ScriptedInput& in) { in.release(KeyCode::Space); }},
            ParameterCase{
                "the C key crouches",
                [](Gun_Controller&, engine::ScriptedInput& in) { in.press(KeyCode::C); },
                {"Crouch"},
                {"Idle"}},
            ParameterCase{
                "releasing C stands up",
                [](Gun_Controller&, engine::ScriptedInput& in) { in.press(KeyCode::C); },
                {"Idle"},
                {"Crouch"},
                {},
                [](Gun_Controller&, engine::ScriptedInput& in) { in.release(KeyCode::C); }},
            ParameterCase{
                "sprinting",
                [](Gun_Controller&, engine::ScriptedInput& in) {
                  // Fire is held as well, so the row also shows that sprinting keeps Fire lowered.
                  in.device().action1.value = 1;
                  in.device().rightTrigger.value = 1;
                },
                {"FastMove"},
                {"Fire", "Idle", "Move", "Reload", "EmptyReload"}}));

TEST_F(AnimationParameterTest, ClipsPlayAtHalfSpeedWhileTheBodyCrouchesOrJumps) {
  const struct {
    bool crouching, jumping;
    float speed;
  } cases[] = {{false, false, 1}, {true, false, 0.5f}, {false, true, 0.5f}};
  // The first row gives the normal speed of 1, so the halves after it are a real change; crouching
  // and jumping are tried one at a time.
  for (const auto& c : cases) {
    body->isCrouching = c.crouching;
    body->Jumping = c.jumping;
    frames(1);
    EXPECT_FLOAT_EQ(animator->getFloat("Speed"), c.speed) << c.crouching << c.jumping;
  }
}

// ---- the view --------------------------------------------------------------------------------------

TEST_F(WeaponTest, ZoomBlendsTheWeaponCameraAndHidesTheCrosshair) {
  auto& viewCamera = SceneObject::create("WeaponCamera", &camera->object()).addComponent<engine::Camera>();
  viewCamera.fieldOfView = 60;
  gun->animatedCamera = &viewCamera;
  // Shown at the start, so that hiding it under zoom is a visible change.
  gun->Crosshair_ = part("Crosshair", true);
  gun->zoom = 30;
  gun->normalFOV = 60;
  // The view closes in by a share of the remaining way each frame: 6 / 60 is a tenth, so the first
  // frame takes 60 to 57 on the way to 30.
  gun->zoomSmooth = 6;
  // The same kind of blend for the weapon's sideways position: 30 / 60 covers half the way to the
  // aim position in one frame.
  gun->aimSpeed = 30;
  gun->WeaponAimPosition_x = 0.1f;
  gun->WeaponPosition_x = 0.3f;
  gun->animatedCameraAimPosition_z = -0.2f;
  constexpr float kDt = 1.0f / 60;
  // Read before zooming, since the blend starts from wherever the weapon is held.
  const engine::Vec3 hip = weaponObject->transform().localPosition();

  // One of the zoom states is enough to count as zoomed; isZoomed is worked out from it in the
  // frame.
  gun->ZoomCrouch = true;
  frames(1, kDt);
  EXPECT_TRUE(gun->isZoomed);
  EXPECT_FALSE(gun->Idle);
  EXPECT_FALSE(gun->Crosshair_->activeSelf());
  EXPECT_NEAR(viewCamera.fieldOfView, 60 + (30 - 60) * kDt * 6, 1e-4);
  // The camera's depth jumps to its aim value at once, unlike the view angle and the weapon, which
  // blend.
  EXPECT_NEAR(viewCamera.transform().localPosition().z, -0.2f, 1e-6);
  EXPECT_NEAR(weaponObject->transform().localPosition().x, hip.x + (0.1f - hip.x) * 30 * kDt, 1e-5);

  gun->ZoomCrouch = false;
  // The way back starts from the half-finished zoom: from 57 a tenth of the missing 3 gives 57.3,
  // not 60.
  const float zoomed = viewCamera.fieldOfView;
  frames(1, kDt);
  EXPECT_FALSE(gun->isZoomed);
  EXPECT_TRUE(gun->Crosshair_->activeSelf());
  EXPECT_NEAR(viewCamera.fieldOfView, zoomed + (60 - zoomed) * kDt * 6, 1e-4);
  EXPECT_NEAR(viewCamera.transform().localPosition().z, 0, 1e-6);
}

// ---- operations and routines -----------------------------------------------------------------------

TEST_F(WeaponTest, DeactivationLowersEveryStateButZoomAndEmptyAndPutsTheWeaponAway) {
  // The icons start the wrong way round, so both have to be switched for the checks to pass.
  gun->AmmoIcon1 = part("AmmoIcon1", false);
  gun->AmmoIcon2 = part("AmmoIcon2", true);
  gun->Collimator_ = part("Collimator", true);
  gun->Crosshair_ = part("Crosshair", true);
  SceneObject& slot = SceneObject::create("GrenadeSlot");
  gun->GrenadeSlot_ = &slot;
  // The list is kept by hand: a state flag added to the weapon is not covered until it is added
  // here. A failure names the flag by its place in this list.
  bool* flags[] = {&gun->Idle,        &gun->Move,         &gun->Reload,        &gun->Fire,         &gun->EmptyReload,
                   &gun->FastMove,    &gun->ZoomIdle,     &gun->ZoomMove,      &gun->ZoomFire,     &gun->MeleeAttack,
                   &gun->Crouch,      &gun->ZoomCrouch,   &gun->Jump,          &gun->Select,       &gun->PutAway,
                   &gun->DryFire,     &gun->AltToAndFrom, &gun->AltFire,       &gun->AltZoomFire,  &gun->ReloadLoop,
                   &gun->EndReload,   &gun->AlternateTo,  &gun->AlternateFrom, &gun->GrenadeThrow, &gun->SwitchToAlt1,
                   &gun->SwitchToAlt2};
  for (bool* f : flags) *f = true;
  // The two exceptions are raised too; left at false they could not show that the call spares
  // them.
  gun->isZoomed = gun->isEmpty = true;

  // Checked without a frame in between, so the weapon's own update has no chance to raise Idle or
  // another flag again.
  gun->Deactivation();
  for (size_t i = 0; i < std::size(flags); ++i) EXPECT_FALSE(*flags[i]) << "flag " << i;
  EXPECT_TRUE(gun->isZoomed);
  EXPECT_TRUE(gun->isEmpty);
  EXPECT_TRUE(gun->AmmoIcon1->activeSelf());
  EXPECT_FALSE(gun->AmmoIcon2->activeSelf());
  EXPECT_FALSE(gun->Collimator_->activeSelf());
  EXPECT_FALSE(gun->Crosshair_->activeSelf());
  EXPECT_FALSE(weaponObject->activeSelf());
  EXPECT_FALSE(slot.activeSelf());
  EXPECT_EQ(engine::log::count("Deactvation called"), 1);
}

TEST_F(WeaponTest, XSwitchesTheAlternateFireModeOfAWeaponThatIsNoShotgun) {
  gun->HasAlternateFireMode = true;
  gun->AmmoIcon1 = part("AmmoIcon1", true);
  gun->AmmoIcon2 = part("AmmoIcon2", false);
  input->tap(KeyCode::X);
  frames(1);
  // Two flags with different lives: SwitchToAlt1 holds the chosen mode until X is tapped again,
  // while AltToAndFrom marks the short switching animation.
  EXPECT_TRUE(gun->SwitchToAlt1);
  EXPECT_TRUE(gun->AltToAndFrom);
  EXPECT_TRUE(animator->getBool("AltToAndFrom"));
  EXPECT_FALSE(gun->AmmoIcon1->activeSelf());
  EXPECT_TRUE(gun->AmmoIcon2->activeSelf());
  // 0.25 s is enough for the 0.2 s routine to finish, with some room for the frame length.
  runFor(0.25f);
  EXPECT_FALSE(gun->AltToAndFrom) << "the switch lasts 0.2 s";
  // Fire now uses the alternate clip.
  hold(true);
  frames(1);
  EXPECT_TRUE(gun->AltFire);
  EXPECT_FALSE(gun->Fire);
  // Fire is let go before the second tap, so switching back is tested on its own.
  hold(false);
  input->tap(KeyCode::X);
  frames(1);
  EXPECT_FALSE(gun->SwitchToAlt1);
  EXPECT_TRUE(gun->AmmoIcon1->activeSelf());
  EXPECT_FALSE(gun->AmmoIcon2->activeSelf());
  // Without an alternate mode X does nothing.
  gun->HasAlternateFireMode = false;
  // The mode is back to normal here, so a tap that still worked would raise SwitchToAlt1.
  input->tap(KeyCode::X);
  frames(1);
  EXPECT_FALSE(gun->SwitchToAlt1);
}

TEST_F(WeaponTest, AMagazineRunDryWhileFiringCutsTheFireSoundASecondLater) {
  engine::AudioClip shot;
  // Longer than the whole test, so the sound cannot end by running out.
  shot.length = 5;
  auto& sound = weaponObject->addComponent<engine::AudioSource>();
  sound.clip = &shot;
  gun->FireSound = &sound;
  sound.play();
  gun->clip = 0;
  gun->AmmoReserve = 5;  // the empty reload
  hold(true);
  // A single frame of held fire on an empty magazine starts the one-second routine. Fire is let go
  // right after, and the cut still has to come.
  frames(1);
  hold(false);
  // After 0.9 s the sound must still play; 0.2 s more crosses the one-second mark.
  runFor(0.9f);
  EXPECT_TRUE(sound.isPlaying());
  runFor(0.2f);
  EXPECT_FALSE(sound.isPlaying());
}

TEST_F(WeaponTest, ThrowingAGrenadeUsesOneAndShowsTheThrowTriggerForAMoment) {
  SceneObject& slotObject = SceneObject::create("GrenadeSlot");
  auto& slot = slotObject.addComponent<GrenadeSlot>();
  slot.grenadeQuantity = 2;
  gun->GrenadeSlot_ = &slotObject;
  gun->Grenade_ = part("GrenadeTrigger", false);
  input->tap(KeyCode::G);
  frames(1);
  EXPECT_TRUE(gun->GrenadeThrow);
  // Called by name, as the animation clip's event does, so renaming the method breaks this lookup
  // although the code still compiles.
  ASSERT_TRUE(engine::invokeMethod(*gun, "ThrowGrenade"));  // the throw clip's event
  EXPECT_EQ(slot.grenadeQuantity, 1);
  EXPECT_TRUE(gun->Grenade_->activeSelf());
  // One frame of 0.02 s is longer than the 0.01 s the trigger stays shown.
  frames(1, 0.02f);
  EXPECT_FALSE(gun->Grenade_->activeSelf());
  // With none left, G starts no throw.
  slot.grenadeQuantity = 0;
  // Lowers the flag left by the first throw; otherwise the last check would see that one and not
  // the answer to the new key press.
  gun->GrenadeThrowToIdle();
  input->tap(KeyCode::G);
  frames(1);
  EXPECT_FALSE(gun->GrenadeThrow);
}

// ---- the ammunition label --------------------------------------------------------------------------

TEST_F(WeaponTest, TheLabelShowsMagazineThenReserveBottomLeftUnlessUnarmed) {
  const engine::Gui& gui = rt.service<engine::Gui>();
  for (const bool unarmed : {false, true}) {
    gun->isUnarmed = unarmed;
    // The two numbers differ from each other and from the start values, so swapped or stale ones
    // would show.
    gun->clip = 12;
    gun->AmmoReserve = 87;
    frames(1);
    const auto& drawn = gui.commands();
    if (unarmed) {
      // The armed pass has drawn a label before, so an empty list also shows that each frame
      // starts its commands afresh.
      EXPECT_TRUE(drawn.empty());
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    const engine::GuiCommand& label = drawn.front();
    EXPECT_EQ(label.text, "12/87");
    const float h = static_cast<float>(engine::screen().height);
    EXPECT_EQ(label.rect.x, 20);
    // y counts down from the top of the screen, so the bottom left corner is found from the
    // height.
    EXPECT_EQ(label.rect.y, h - 40);
    EXPECT_EQ(label.rect.width, 100);
    EXPECT_EQ(label.rect.height, 50);
    EXPECT_EQ(label.style.fontSize, 20);
    EXPECT_EQ(label.style.textColor, engine::colors::white);
  }
}

TEST_F(WeaponTest, CarryingAnItemShakesTheCamera) {
  frames(1);
  EXPECT_FALSE(camera->canShake);
  auto& item = SceneObject::create("FuelCan").addComponent<Tessik::InspectManager>();
  // The carried item is a static pointer shared by the whole game, and the weapon looks at it in
  // its update; that is why the shake is checked a frame later.
  Tessik::CarryManager::Carried = &item;
  frames(1);
  EXPECT_TRUE(camera->canShake);
}

}  // namespace
