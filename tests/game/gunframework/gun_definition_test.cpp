// Gun definitions and the gun handler: impossible values refused by the content check, the reload
// arithmetic, the recoil pattern, and the put-away hand-shake that owes a reload.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/library.h"
#include "engine/math/curve.h"
#include "engine/persist/data_asset.h"
#include "game/game_types.h"
#include "game/gunframework/gun_handler.h"
#include "game/gunframework/gun_object.h"
#include "gun_rig.h"
#include "support/engine_test.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Tests gun data from the content files up to a reload on a live player. Two tests write a small
// project to a temporary folder, run the content check on it and compare the problems with the
// exact list expected. Others drive a bare handler or recoil object with no scene, where the gun
// must be assigned before the handler is used. The hand-shake test needs the full rig, because the
// put-away and the owed reload pass between controller and handler over many frames.
struct BadValue {
  const char* field;
  const char* value;
  const char* expected;
};

class GunDefinitionRefused : public ::testing::TestWithParam<BadValue> {};

TEST_P(GunDefinitionRefused, TheContentCheckNamesTheAssetAndTheField) {
  registerAllTypes();
  const auto dir = gwtest::ownTempDir("gun_definition");
  // Leftovers of an earlier run would be checked along with the new files, so the folder is
  // emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "assets");
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes": ["Range"]})";
  // The one scene is empty and the project otherwise complete, so a reported problem can come only
  // from the broken asset.
  std::ofstream(dir / "scenes/Range.json") << R"({"objects": []})";
  // The value is written without quotes and so reaches the check as a JSON number. The first row
  // gives {"prefabName": "M_Broken", "ammoClip": 0} as its fields.
  std::ofstream(dir / "assets/M_Broken.json") << R"({"type": "GunObject", "fields": {"prefabName": "M_Broken", ")"
                                              << GetParam().field << R"(": )" << GetParam().value << "}}";
  const auto problems = engine::checkContent(dir);
  // The rows share the asset name M_Broken, so what one row loaded is dropped before the next one
  // runs.
  engine::DataAssets::clear();
  std::filesystem::remove_all(dir);
  // A single matcher in ElementsAre also demands exactly one problem. This and the next
  // expectation look at the same message, once for the file and once for the field with its range.
  EXPECT_THAT(problems, ElementsAre(HasSubstr("assets/M_Broken.json")));
  EXPECT_THAT(problems, ElementsAre(HasSubstr(std::string(GetParam().field) + ": expected " + GetParam().expected)));
}

// The rows lie below the lower bound of their field. For startingClips that bound is -1, a legal
// value that stands for a gun without reserve, so the row uses -2. The field name becomes the test
// name and must therefore be unique.
INSTANTIATE_TEST_SUITE_P(ImpossibleValues, GunDefinitionRefused,
                         testing::Values(BadValue{"ammoClip", "0", "a number from 1 to 100000"},
                                         BadValue{"firerate", "-0.1", "a number from 0 to 3600"},
                                         BadValue{"fireDelay", "-1", "a number from 0 to 3600"},
                                         BadValue{"burstShot", "0", "a number from 1 to 100000"},
                                         BadValue{"bulletsPerShot", "0", "a number from 1 to 100000"},
                                         BadValue{"startingClips", "-2", "a number from -1 to 100000"},
                                         BadValue{"cyclesInClip", "0", "a number from 1 to 100000"}),
                         [](const auto& info) { return std::string(info.param.field); });

TEST(GunDefinition, TheShippedGunsLoadWithoutProblems) {
  registerAllTypes();
  std::vector<std::string> errors;
  for (const char* name : {"M_Pistol", "M_Rifle", "M_Shotgun", "M_Minigun", "M_Bow", "M_GrenadeLauncher"}) {
    // The cast also gives null when the asset exists but is of another type.
    EXPECT_NE(dynamic_cast<GunObject*>(engine::content().findAsset(name, errors)), nullptr) << name;
  }
  EXPECT_THAT(errors, testing::IsEmpty());
}

// One row of the reload table: clip and reserve before, whether the rest of the clip is thrown
// away, and both counts afterwards.
struct Reload {
  int clip, reserve;
  bool loose;
  int clipAfter, reserveAfter;
};

class HandlerReload : public ::testing::TestWithParam<Reload> {};

TEST_P(HandlerReload, MovesBulletsFromTheReserveIntoTheClip) {
  GunObject gun;
  gun.ammoClip = 12;
  gun.looseAmmoOnReload = GetParam().loose;
  GunHandler handler;
  handler.gun = &gun;
  handler.ammoInClip = GetParam().clip;
  handler.totalAmmo = GetParam().reserve;
  // A reload has two steps: ReloadGun only marks the handler as reloading, and ReloadAmmo moves
  // the bullets and returns it to idle. In play the motion lies between them; here they are called
  // back to back.
  ASSERT_TRUE(handler.ReloadGun());
  EXPECT_TRUE(handler.isReloading());
  EXPECT_FALSE(handler.ReloadGun()) << "a reload does not start twice";
  handler.ReloadAmmo();
  EXPECT_EQ(handler.ammoInClip, GetParam().clipAfter);
  EXPECT_EQ(handler.totalAmmo, GetParam().reserveAfter);
  EXPECT_EQ(handler.status, GunHandler::GunStatus::idle);
}

// With a clip of 12, 5 left and 30 in reserve, 7 move over and 23 remain. A loose reload loses
// those 5 and takes 12, leaving 18. A reserve of 4 is used up and fills the clip only to 9. From
// -2 it takes 14 to fill the clip, leaving 16.
INSTANTIATE_TEST_SUITE_P(Table, HandlerReload,
                         testing::Values(Reload{5, 30, false, 12, 23}, Reload{5, 4, false, 9, 0},
                                         Reload{5, 30, true, 12, 18},
                                         // a burst that ran past the clip is paid from the reserve
                                         Reload{-2, 30, false, 12, 16}, Reload{0, 5, false, 5, 0}));

TEST(GunHandler, AGunWithoutReserveNeverReloadsAndItsLastBulletEndsTheClip) {
  GunObject gun;
  gun.ammoClip = 2;
  gun.startingClips = -1;
  GunHandler handler;
  handler.gun = &gun;
  handler.SetAmmo();
  EXPECT_EQ(handler.totalAmmo, 0);
  EXPECT_FALSE(handler.CanReload());
  // ShootGun returns whether bullets are left after the shot, not whether it fired: with a clip of
  // 2 the first call gives true and the second false.
  EXPECT_TRUE(handler.ShootGun());
  EXPECT_FALSE(handler.ShootGun());
  EXPECT_TRUE(handler.NoAmmo());
  EXPECT_FALSE(handler.ReloadGun());
}

TEST(GunRecoilPattern, AutomaticFireRepeatsItsCurveEveryCycleOfTheClip) {
  GunRecoil recoil;
  // The line runs from 0 to 2 over positions 0 to 1, so the recoil read back is twice the position
  // within the cycle.
  recoil.yRecoil.graph = engine::Curve::linear(0, 0, 1, 2);
  for (int shot = 0; shot < 15; ++shot) {
    EXPECT_FLOAT_EQ(recoil.GetRecoil(shot, 30, 2).y, recoil.GetRecoil(shot + 15, 30, 2).y) << shot;
  }
  // A clip of 30 in 2 cycles has 15 shots per cycle, so shot 14 reads the curve at 14/15. In the
  // next line the default is one cycle, and shot 8 of 16 reads it at one half.
  EXPECT_FLOAT_EQ(recoil.GetRecoil(14, 30, 2).y, 2.0f * 14 / 15);
  EXPECT_FLOAT_EQ(recoil.GetRecoil(8, 16).y, 1.0f);
  // More cycles than bullets: the pattern is one shot long instead of dividing by zero.
  EXPECT_FLOAT_EQ(recoil.GetRecoil(3, 2, 4).y, 0.0f);
}

class GunHandShake : public GunRig {};

TEST_F(GunHandShake, PuttingAwayAGunMidReloadOwesTheReloadWhenItComesOut) {
  GunObject& rifle = gun("Rifle");
  GunObject& pistol = gun("Pistol");
  spawn({&rifle, &pistol});
  runFor(0.6f, kDt);
  // The clip is set directly, so the reserve still holds its full 36 bullets.
  handler(0).ammoInClip = 3;
  input->tap(engine::KeyCode::R);
  runFor(0.8f, kDt);  // past the magazine-out mark of the reload motion
  ASSERT_TRUE(handler(0).isReloading());
  // The mark is a share of the motion: 0.31 of 1.6 s is about 0.5 s, which the 0.8 s above have
  // passed. A reload interrupted now resumes from there and not from the beginning.
  EXPECT_FLOAT_EQ(handler(0).getReloadStartPoint(), 0.31f);
  input->scroll(1);
  frames(1, kDt);
  ASSERT_EQ(controller->status, GunController::GunControlStatus::swapping);
  ASSERT_TRUE(runUntil([&] { return controller->status == GunController::GunControlStatus::ready; }, 2));
  EXPECT_EQ(controller->selectedGun, 1);
  EXPECT_TRUE(handler(0).forceReload);
  EXPECT_EQ(handler(0).ammoInClip, 3) << "the put-away gun keeps its clip";
  input->scroll(-1);
  frames(1, kDt);
  ASSERT_TRUE(runUntil([&] { return controller->status == GunController::GunControlStatus::ready; }, 2));
  // On its return to hand the gun's index is queued for reloading, and the controller acts on it
  // in the frames that follow.
  EXPECT_THAT(controller->autoReloadGun, ElementsAre(0));
  frames(2, kDt);
  EXPECT_TRUE(handler(0).isReloading()) << "the owed reload starts on its own";
  // It resumes at the mark: the clip is full 1.5 s into the motion less 0.31 of its 1.6 s.
  const double resumed = rt.clock().time;
  ASSERT_TRUE(runUntil([&] { return handler(0).ammoInClip == 12; }, 2));
  // The wait is about 1.0 s, where a reload from the beginning would need 1.5 s. The tolerance of
  // 0.05 s covers the two frames that passed before the clock was read.
  EXPECT_NEAR(rt.clock().time - resumed, 1.5 - 0.31 * 1.6, 0.05);
  // Filling the clip from 3 to 12 costs 9 bullets, paid once although the reload was started
  // twice.
  EXPECT_EQ(handler(0).totalAmmo, 36 - 9);
}

TEST(GunContent, AGunWhosePooledTemplatesCannotServeItIsRefused) {
  registerAllTypes();
  const auto dir = gwtest::ownTempDir("gun_content");
  std::filesystem::remove_all(dir);
  auto write = [&](const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((dir / relative).parent_path());
    std::ofstream(dir / relative) << text;
  };
  write("project.json", R"({"scenes": ["Range"]})");
  // Plain lacks a pooled component and Ball lacks a rigid body. Arrow has both, since an ArrowShot
  // counts as a pooled object, and serves as the template that must pass.
  write("templates/Plain.json", R"({"name": "Plain"})");
  write("templates/Ball.json", R"({"components": [{"type": "PooledObject"}]})");
  write("templates/Arrow.json", R"({"components": [{"type": "ArrowShot"}, {"type": "RigidBody"}]})");
  write("assets/M_NoPool.json", R"({"type": "GunObject", "fields": {"impactEffect": "Plain"}})");
  write("assets/M_Stiff.json",
        R"({"type": "GunObject", "fields": {"shootType": "rigidbody", "rigidbodyBullet": "Ball"}})");
  write("assets/M_Empty.json", R"({"type": "GunObject", "fields": {"shootType": "rigidbody"}})");
  write("assets/M_Bow.json",
        R"({"type": "GunObject", "fields": {"shootType": "rigidbody", "rigidbodyBullet": "Arrow"}})");
  // The guns are reached by different routes: a handler on an active object, one on an inactive
  // object and a pickup. The inactive one must be checked too, as it can be switched on later.
  write("scenes/Range.json", R"({"objects": [
    {"name": "Arms", "children": [
      {"name": "A", "components": [{"type": "GunHandler", "fields": {"gun": "M_NoPool"}}]},
      {"name": "B", "active": false, "components": [{"type": "GunHandler", "fields": {"gun": "M_Stiff"}}]},
      {"name": "C", "components": [{"type": "GunHandler", "fields": {"gun": "M_Bow"}}]}]},
    {"name": "Pickup", "components": [{"type": "GunPickup", "fields": {"pickupThisGun": "M_Empty"}}]}]})");
  const auto problems = engine::checkContent(dir);
  engine::DataAssets::clear();
  std::filesystem::remove_all(dir);
  // The list must match in number and order, so this also proves that M_Bow raises no problem.
  EXPECT_THAT(problems,
              ElementsAre(HasSubstr("scenes/Range.json: M_NoPool (GunObject): impactEffect: the template Plain has no "
                                    "PooledObject on its root"),
                          HasSubstr("M_Stiff (GunObject): rigidbodyBullet: the template Ball has no RigidBody"),
                          HasSubstr("M_Empty (GunObject): rigidbodyBullet: a gun of shootType rigidbody needs a "
                                    "bullet template")));
}

}  // namespace
