// The game's rotation conventions, clamped lerps, random ranges and number text.
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "engine/math/text.h"

namespace {

using engine::Quat;
using engine::Vec3;

// The tolerance applies to each component separately, not to the distance between the points.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Angles are compared as plain numbers without wrapping, so -10 must read back as 350, and a zero
// read back as 359.999 would fail. At a pitch of 90 or 270 yaw and roll turn about the same axis,
// so many pairs describe one rotation; the expected answer there leaves both at zero.
TEST(Rotation, EulerAnglesAreReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  for (const Case& c : {Case{{-10, 0, 0}, {350, 0, 0}}, Case{{0, -90, 0}, {0, 270, 0}},
                        Case{{30, 45, 60}, {30, 45, 60}}, Case{{90, 0, 0}, {90, 0, 0}}, Case{{-90, 0, 0}, {270, 0, 0}},
                        Case{{0, 370, 0}, {0, 10, 0}}, Case{{10, 200, -20}, {10, 200, 340}}}) {
    expectNear(engine::quatToEuler(engine::eulerToQuat(c.in)), c.out, 2e-3f);
  }
}

TEST(Rotation, AxesFollowTheGameFrame) {
  // Yaw +90 turns forward to the right; pitch +90 turns forward down; roll +90 turns right to up.
  expectNear(engine::eulerToQuat({0, 90, 0}) * engine::vec3::forward, {1, 0, 0});
  expectNear(engine::eulerToQuat({90, 0, 0}) * engine::vec3::forward, {0, -1, 0});
  expectNear(engine::eulerToQuat({0, 0, 90}) * engine::vec3::right, {0, 1, 0});
  // Euler order: roll, then pitch, then yaw.
  const Quat composed = engine::eulerToQuat({0, 90, 0}) * engine::eulerToQuat({90, 0, 0});
  // Forward tells the two orders apart: pitch first sends it down and yaw leaves it there, while
  // yaw first would send it right, where pitch no longer moves it.
  expectNear(engine::eulerToQuat({90, 90, 0}) * Vec3(0, 0, 1), composed * Vec3(0, 0, 1));
  // a * b applies b first: pitch down, then yaw right keeps pointing down.
  expectNear(composed * engine::vec3::forward, {0, -1, 0});
  // Roll takes right to up, and yaw about the up axis leaves it there. Applied the other way
  // round, the result would be (0, 0, -1).
  expectNear((engine::eulerToQuat({0, 90, 0}) * engine::eulerToQuat({0, 0, 90})) * engine::vec3::right, {0, 1, 0});
  expectNear(engine::lookRotation({1, 0, 0}) * engine::vec3::forward, {1, 0, 0});
  // This pins the handedness of the frame; swapping the operands would give left.
  expectNear(glm::cross(engine::vec3::up, engine::vec3::forward), engine::vec3::right);
}

TEST(Lerp, FactorsAreClamped) {
  EXPECT_EQ(engine::lerp(0.0f, 10.0f, 1.5f), 10.0f);
  EXPECT_EQ(engine::lerp(0.0f, 10.0f, -1.0f), 0.0f);
  expectNear(engine::lerp(Vec3(0), Vec3(2), 2.0f), Vec3(2));
  const Quat a = engine::eulerToQuat({0, 0, 0}), b = engine::eulerToQuat({0, 90, 0});
  // Without the clamp a factor of 3 would carry the yaw on to 270 degrees.
  expectNear(engine::quatToEuler(engine::slerp(a, b, 3.0f)), {0, 90, 0}, 1e-2f);
  EXPECT_EQ(engine::lerp(engine::colors::black, engine::colors::white, 2.0f), engine::colors::white);
}

TEST(Vectors, RotateTowardsKeepsLengthAndMoveTowardsStops) {
  // The directions are 90 degrees apart, so the 45 degree limit stops halfway. With 0 as the last
  // argument the length stays 2 and does not grow towards the target's 5.
  const Vec3 r = engine::rotateTowards({2, 0, 0}, {0, 0, 5}, glm::radians(45.0f), 0);
  EXPECT_NEAR(glm::length(r), 2.0f, 1e-4f);
  EXPECT_NEAR(engine::angleDegrees(r, Vec3(1, 0, 0)), 45.0f, 1e-3f);
  // The step of 5 is longer than the distance of 1, so the result lands on the target instead of
  // passing it.
  expectNear(engine::moveTowards(Vec3(0), Vec3(1, 0, 0), 5), {1, 0, 0});
  // The value climbs to 2 and comes back: 3.5 is 1.5 past the turn, which leaves 0.5.
  EXPECT_NEAR(engine::pingPong(3.5f, 2), 0.5f, 1e-6f);
}

TEST(Random, RangesAndSeeding) {
  // A fixed seed keeps the draws below the same from run to run.
  engine::random::seed(7);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, unlike rangeInclusive and the float range,
    // whose checks below accept the upper bound.
    const int exclusive = engine::random::range(0, 3);
    ASSERT_GE(exclusive, 0);
    ASSERT_LT(exclusive, 3);
    const int inclusive = engine::random::rangeInclusive(5, 10);
    ASSERT_GE(inclusive, 5);
    ASSERT_LE(inclusive, 10);
    sawMin |= inclusive == 5;
    sawMax |= inclusive == 10;
    const float f = engine::random::range(1.0f, 4.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 4.0f);
    ASSERT_LE(glm::length(engine::random::insideUnitSphere()), 1.0f);
  }
  // Bounds checks alone would pass if an end were never drawn, so both ends of 5 to 10 must have
  // turned up.
  EXPECT_TRUE(sawMin && sawMax);
  // Equal bounds leave the exclusive range empty; the call must still return that bound.
  EXPECT_EQ(engine::random::range(4, 4), 4);
  engine::random::seed(42);
  const int a = engine::random::range(0, 1000000);
  // Seeding again restarts the sequence, so the first draw repeats. The wide range makes a match
  // by chance unlikely.
  engine::random::seed(42);
  EXPECT_EQ(engine::random::range(0, 1000000), a);
}

TEST(Curve, HermiteBetweenKeysAndClampedOutside) {
  const engine::Curve line = engine::Curve::linear(0, 0, 1, 10);
  EXPECT_NEAR(line.evaluate(0.25f), 2.5f, 1e-5f);
  EXPECT_EQ(line.evaluate(-1), 0.0f);
  EXPECT_EQ(line.evaluate(2), 10.0f);
  // With flat tangents the curve is 3t² - 2t³: 0.5 at the midpoint, but only 0.028 at t = 0.1,
  // well below the straight line.
  const engine::Curve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
  EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.evaluate(0.1f), 0.1f);
  // A time that is not a number reads as the first key instead of past the last one.
  EXPECT_EQ(line.evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(Text, NumberFormats) {
  struct Case {
    std::string got, want;
  };
  for (const Case& c : {
           // The whole part is padded to two digits and the decimals are rounded, not cut: 4.9833
           // gives 04.98 and 12.345f, stored slightly above 12.345, gives 12.35. The general
           // format, by contrast, drops trailing zeros.
           Case{engine::text::twoDigitsTwoDecimals(2), "02.00"},
           Case{engine::text::twoDigitsTwoDecimals(0.5f), "00.50"},
           Case{engine::text::twoDigitsTwoDecimals(4.9833f), "04.98"},
           Case{engine::text::twoDigitsTwoDecimals(12.345f), "12.35"},
           Case{engine::text::twoDigitsTwoDecimals(0), "00.00"},
           Case{engine::text::fixed2(1.5f), "1.50"},
           Case{engine::text::fixed2(-0.01f), "-0.01"},
           Case{engine::text::noDecimals(57.4f), "57"},
           Case{engine::text::general(0.45f / 0.9f * 100.0f), "50"},
           Case{engine::text::general(12.5f), "12.5"},
           Case{engine::text::general(100), "100"},
           Case{engine::text::general(0.1f), "0.1"},
           Case{engine::text::integer(-12), "-12"},
       }) {
    EXPECT_EQ(c.got, c.want);
  }
}

}  // namespace
