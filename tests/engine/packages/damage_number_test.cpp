/*
 * Spawns damage numbers from a template and checks how they merge, rise, fade and remove
 * themselves. Numbers with the same non-empty combinationGroup are joined when a frame runs: the
 * older one takes the sum and the newer one goes. A group therefore has to be changed after spawn
 * and before the next frame, which is the order the merge test follows.
 */
#include "engine/packages/damage_number.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "support/engine_test.h"

namespace {

using engine::DamageNumber;
using engine::Vec3;

class DamageNumberTest : public gwtest::EngineTest {
 protected:
  DamageNumberTest() {
    auto root = engine::SceneObject::createDetached("HitNumber");
    auto& n = root->addComponent<DamageNumber>();
    n.combinationGroup = "hit";
    // A number lives 1 s, climbs 2 units per second and fades over the last 0.5 s; the waits in
    // the tests are chosen around these times.
    n.lifetime = 1.0f;
    n.riseSpeed = 2.0f;
    n.fadeTime = 0.5f;
    hit = std::make_unique<engine::Template>(std::move(root));
    hit->setAssetName("HitNumber");
  }

  static std::vector<DamageNumber*> live() { return engine::findObjectsOfType<DamageNumber>(); }

  std::unique_ptr<engine::Template> hit;
};

TEST_F(DamageNumberTest, NumbersOfOneGroupMergeAndOthersDoNot) {
  struct Case {
    const char* name;
    const char* suffixA;  // appended to the template's group, as the game appends an enemy's id
    const char* suffixB;
    bool clearGroups;
    std::vector<float> values;  // of the numbers left, oldest first
  } cases[] = {
      {"same enemy", "12", "12", false, {30}},
      {"different enemies", "12", "13", false, {10, 20}},
      {"no group", "", "", true, {10, 20}},
  };
  for (const Case& c : cases) {
    DamageNumber* a = DamageNumber::spawn(*hit, 10, {0, 1, 0});
    frames(1);
    DamageNumber* b = DamageNumber::spawn(*hit, 20, {0.5f, 1, 0});
    // Number a was alone during the first frame, so the suffixes can still be added before the two
    // meet. Clearing afterwards removes the template's "hit" as well, and numbers without a group
    // stay separate.
    a->combinationGroup += c.suffixA;
    b->combinationGroup += c.suffixB;
    if (c.clearGroups) a->combinationGroup.clear(), b->combinationGroup.clear();
    frames(1);
    std::vector<float> values;
    for (DamageNumber* n : live()) values.push_back(n->value);
    EXPECT_EQ(values, c.values) << c.name;
    for (DamageNumber* n : live()) engine::destroy(n->object());
    frames(1);
  }
}

TEST_F(DamageNumberTest, NumbersRiseFadeAndExpire) {
  DamageNumber* n = DamageNumber::spawn(*hit, 42, {0, 1, 0});
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->text(), "42");
  // The reference turns false once the object is destroyed, whereas n would be left dangling. The
  // three waits add up to 1.05 s, just past the lifetime.
  engine::Ref<engine::SceneObject> object = &n->object();
  runFor(0.25f);
  EXPECT_NEAR(n->transform().position().y, 1 + 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(n->alpha(), 1);
  runFor(0.5f);
  EXPECT_GT(n->alpha(), 0);
  EXPECT_LT(n->alpha(), 1);
  runFor(0.3f);
  EXPECT_FALSE(object) << "a number removes itself at the end of its life";
}

TEST_F(DamageNumberTest, AMergeGivesTheOlderNumberAFreshLife) {
  DamageNumber* first = DamageNumber::spawn(*hit, 5, {});
  runFor(0.8f);
  DamageNumber::spawn(*hit, 5, {});
  // Without a fresh life the first number would be 1.3 s old after the next wait and gone. Instead
  // it is about 0.5 s into its new life and has hardly begun to fade.
  frames(1);
  runFor(0.5f);
  ASSERT_EQ(live().size(), 1u);
  EXPECT_EQ(live()[0], first);
  EXPECT_EQ(first->value, 10);
  EXPECT_GT(first->alpha(), 0.9f);
}

TEST_F(DamageNumberTest, TemplateWithoutANumberSpawnsNothing) {
  engine::Template plain(engine::SceneObject::createDetached("Plain"));
  plain.setAssetName("Plain");
  EXPECT_EQ(DamageNumber::spawn(plain, 3, {}), nullptr);
  EXPECT_EQ(engine::log::count("damage number: template \"Plain\" has no DamageNumber on its root"), 1);
  frames(1);
  // The failed spawn must not leave the plain object in the scene.
  EXPECT_EQ(engine::findObject("Plain"), nullptr);
}

}  // namespace
