// Small UI helpers: a label that blinks once a second, a pop-up label that hides itself, and the
// cool-down singleton kept across scenes.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/lookup.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "game/ui/blinking_text.h"
#include "game/ui/cool_down_manager.h"
#include "game/ui/hide_after.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

class SmallUiTest : public gwtest::EngineTest {};

TEST_F(SmallUiTest, TextIsHiddenForTheFirstHalfOfEverySecondAfterTheFirst) {
  SceneObject& label = SceneObject::create("TapToPlay");
  auto& text = label.addComponent<engine::Text>();
  label.addComponent<BlinkingText>();
  struct Step {
    float at;  // game time, seconds
    bool shown;
  };
  // Shown as authored until the first second ends, then off for half a second, on for half a second.
  const float dt = 0.05f;
  int frame = 0;
  for (const Step& s : {Step{0.45f, true}, Step{0.95f, true}, Step{1.0f, false}, Step{1.45f, false}, Step{1.5f, true},
                        Step{1.95f, true}, Step{2.0f, false}, Step{2.5f, true}}) {
    while (static_cast<float>(frame) * dt < s.at - 1e-4f) {
      frames(1, dt);
      ++frame;
    }
    EXPECT_EQ(text.enabled(), s.shown) << "at " << s.at;
  }
}

TEST_F(SmallUiTest, APopUpLabelFadesAndHidesAfterItsTimeEachTimeItIsShown) {
  SceneObject& label = SceneObject::create("Plus100");
  auto& text = label.addComponent<engine::Text>();
  text.color.a = 0.8f;
  label.addComponent<HideAfter>().seconds = 1.5f;
  for (int shown = 0; shown < 2; ++shown) {
    frames(20, 0.05f);  // 1.0 s: before the fade
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FLOAT_EQ(text.color.a, 0.8f);
    frames(5, 0.05f);  // 1.25 s: half way through the fade
    EXPECT_TRUE(label.activeSelf());
    EXPECT_NEAR(text.color.a, 0.4f, 1e-4f);
    frames(6, 0.05f);  // 1.55 s
    EXPECT_FALSE(label.activeSelf()) << "shown " << shown;
    label.setActive(true);  // shown again: whole, with its time from the start
    EXPECT_FLOAT_EQ(text.color.a, 0.8f);
  }
}

TEST_F(SmallUiTest, TheFirstCoolDownManagerStaysTheOnlyOneAcrossScenes) {
  SceneObject& first = SceneObject::create("CoolDown");
  auto& kept = first.addComponent<CoolDownManager>();
  EXPECT_EQ(CoolDownManager::instance.get().get(), &kept);
  SceneObject& second = SceneObject::create("CoolDownAgain");
  second.addComponent<CoolDownManager>();
  frames(1);
  EXPECT_EQ(CoolDownManager::instance.get().get(), &kept);
  EXPECT_EQ(second.getComponent<CoolDownManager>(), nullptr) << "the later one removes itself";
  rt.switchScene(std::make_unique<engine::Scene>("Next"));
  frames(1);
  EXPECT_NE(engine::findObject("CoolDown"), nullptr);
  EXPECT_NE(engine::findObject("CoolDownAgain"), nullptr);
  EXPECT_EQ(engine::findObjectOfType<CoolDownManager>(), &kept);
}

}  // namespace
