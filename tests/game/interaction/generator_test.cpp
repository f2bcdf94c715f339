// Generators: refuelling from a carried can, burning fuel, starting and stopping with empty hands,
// their lamps, and the devices that draw their power.
#include "game/interaction/generator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/fx/light.h"
#include "game/interaction/interaction_manager.h"
#include "item_rig.h"

namespace {

using engine::KeyCode;
using Tessik::Generator;
using Tessik::InspectManager;
using Tessik::InteractionManager;

// Drives a Generator in a small scene and checks its tank, its switch, its lamps and the load that
// devices put on it. The builders make a generator, a fuel can and a powered lamp. The tests then
// either call the components directly or go through the camera's look and the use key. The
// expected burn times follow from the tank F draining at (F + 10) * ConsumeSpeed / 100 units a
// second. Since frames burn fuel while the generator is on, tests that need an exact level switch
// it off first.
class GeneratorTest : public gwtest::ItemRig {
 protected:
  GeneratorTest() {
    name(hum, "Hum");
    name(music, "Music");
    hum.length = music.length = 0.5f;
  }

  // A generator 3 m ahead with `lamps` lamps of its own.
  Generator& generator(float startFuel, int lamps = 2) {
    Generator& g = boxWith<Generator>("Generator", {0, 1.6f, 3});
    // With playOnStart off, isPlaying() tells whether the generator itself started the sound.
    g.object().addComponent<engine::AudioSource>().playOnStart = false;
    g.StartFuel = startFuel;
    g.GeneratorSound = &hum;
    for (int i = 0; i < lamps; ++i) g.Lights.push_back(&lightAt("GeneratorLamp"));
    return g;
  }

  engine::Light& lightAt(const char* lightName) {
    auto& light = engine::SceneObject::create(lightName).addComponent<engine::Light>();
    light.setEnabled(false);
    return light;
  }

  // An empty list counts as not lit, so a generator that lost its lamps cannot pass a check that
  // they burn.
  static bool lit(const std::vector<engine::Ref<engine::Light>>& lights) {
    for (const auto& l : lights) {
      if (!l->enabled()) return false;
    }
    return !lights.empty();
  }

  // Stands to the right of the line from the eye to the generator, so looking at one does not hit
  // the other.
  InspectManager& fuelCan(float fuel) {
    InspectManager& can = item("Can", {1.5f, 1.6f, 2});
    can.IsFuel = true;
    can.FuelAmount = fuel;
    return can;
  }

  // A lamp drawing power from `g`.
  InteractionManager& lamp(Generator* g) {
    // Made inactive so that the fields below are in place before the component starts; activating
    // it has to stay the last step.
    InteractionManager& l = boxWith<InteractionManager>("Lamp", {-1.5f, 1.6f, 2}, {0.3f, 0.3f, 0.3f}, false);
    l.Generator = g;
    l.NeedsEnergy = true;
    l.UseLightSystem = true;
    l.OpenLigts.push_back(&lightAt("Bulb"));
    l.object().setActive(true);
    return l;
  }

  engine::AudioClip hum, music;
};

// Fill moves the smaller of the free room and the can's content: a tank at 40 has room for 60, so
// a can of 100 keeps 40. At 90 + 5 the can runs out first, and an emptied can leaves the hand.
TEST_F(GeneratorTest, RefuellingTakesWhatTheTankCanHoldAndLetsGoOfAnEmptyCan) {
  const struct {
    float tank, can;
    float tankAfter, canAfter;
    bool letGo;
  } cases[] = {
      {40, 100, 100, 40, false},
      {90, 5, 95, 0, true},
      {0, 60, 60, 0, true},
      {100, 30, 100, 30, false},
  };
  for (const auto& c : cases) {
    Generator& g = generator(c.tank);
    g.On = false;  // nothing burns meanwhile
    InspectManager& can = fuelCan(c.can);
    // StartFuel has to reach the tank in this frame, before Fill adds to it.
    frames(1);
    pickUp(can);
    ASSERT_EQ(carried(), &can);
    g.Fill();
    EXPECT_FLOAT_EQ(g.Fuel, c.tankAfter) << c.tank << " + " << c.can;
    EXPECT_FLOAT_EQ(can.FuelAmount, c.canAfter) << c.tank << " + " << c.can;
    EXPECT_EQ(carried() == nullptr, c.letGo) << c.tank << " + " << c.can;
    EXPECT_FALSE(g.On) << "refuelling does not start it";
    engine::destroy(g.object());
    engine::destroy(can.object());
    frames(1);
    // Two of the cases leave the can in hand, and Carried is shared state, so the slot is emptied
    // here before the next case picks up its own can.
    Tessik::CarryManager::Carried = nullptr;
  }
}

TEST_F(GeneratorTest, AFullTankBurnsDownInAboutEightySecondsAndTheLampsGoOutAtZero) {
  Generator& g = generator(100);
  frames(1);
  EXPECT_TRUE(lit(g.Lights));
  EXPECT_TRUE(g.getComponent<engine::AudioSource>()->isPlaying());
  // From F + 10 = 110 * exp(-3t / 100), the tank reaches zero when 110 has shrunk to 10, a factor
  // of 11.
  const double empty = 100 * std::log(11.0) / 3;  // 79.9 s
  runFor(static_cast<float>(empty) - 1.0f);
  EXPECT_TRUE(g.On);
  // One second before the end about 0.3 units are left. With lamps the generator runs on below one
  // unit, unlike the lampless one in the next test.
  EXPECT_GT(g.Fuel, 0);
  EXPECT_TRUE(lit(g.Lights));
  runFor(1.5f);
  EXPECT_FALSE(g.On);
  EXPECT_EQ(g.Fuel, 0);
  EXPECT_FALSE(g.Lights[0]->enabled());
  EXPECT_FALSE(g.getComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(GeneratorTest, WithoutLampsItShutsDownAtLessThanOneUnit) {
  Generator& g = generator(100, 0);
  // The same curve solved for F = 0.99, where F + 10 is 10.99. Half a second earlier the tank
  // still holds about 1.16.
  const double belowOne = 100 * std::log(110 / 10.99) / 3;  // 76.8 s
  runFor(static_cast<float>(belowOne) - 0.5f);
  EXPECT_TRUE(g.On);
  EXPECT_GT(g.Fuel, 0.99f);
  runFor(1.0f);
  EXPECT_FALSE(g.On);
  // The rest, a little under one unit, is discarded at shutdown instead of staying in the tank.
  EXPECT_EQ(g.Fuel, 0);
}

TEST_F(GeneratorTest, EmptyHandsStartAndStopItButNotWhileItIsEmpty) {
  Generator& g = generator(0);
  int starts = 0, stops = 0;
  g.GeneratorStartEvent.add([&] { ++starts; });
  g.GeneratorStopEvent.add([&] { ++stops; });
  lookAt({0, 1.6f, 3});
  frames(3);
  EXPECT_FALSE(g.On);
  EXPECT_EQ(promptText(), "[E] Generator Empty");
  // The use key on an empty tank must neither start it nor raise the start event.
  tap(KeyCode::E);
  EXPECT_FALSE(g.On);
  EXPECT_EQ(starts, 0);
  // Refuelled, it stays stopped until started by hand.
  InspectManager& can = fuelCan(60);
  pickUp(can);
  lookAt({0, 1.6f, 3});
  frames(2);
  EXPECT_EQ(promptText(), "[E] Fill Generator  (%0)");
  // With a fuel can in hand the same key fills instead of starting, which is why On is still false
  // below.
  tap(KeyCode::E);
  EXPECT_FLOAT_EQ(g.Fuel, 60);
  EXPECT_FALSE(g.On);
  EXPECT_EQ(carried(), nullptr);
  runFor(1.0f);  // the empty can drops out of the view
  EXPECT_EQ(promptText(), "[E] Generator Fuel  (%60)\n[E] Start Generator");
  EXPECT_FALSE(g.Lights[0]->enabled());
  tap(KeyCode::E);
  EXPECT_TRUE(g.On);
  EXPECT_EQ(starts, 1);
  // The key press switches On at once, but the lamps follow in the next frame.
  frames(1);
  EXPECT_TRUE(lit(g.Lights)) << "the lamps light after restarting";
  frames(1);
  // At 60 units it burns about 2.1 units a second, so the few frames since the start still show as
  // 60.
  EXPECT_EQ(promptText(), "[E] Generator Fuel  (%60)\n[E] Stop Generator");
  tap(KeyCode::E);
  EXPECT_FALSE(g.On);
  // The handlers were added before the first frame, so a count of one also shows that coming up
  // with an empty tank raised no stop event.
  EXPECT_EQ(stops, 1);
  frames(1);
  EXPECT_FALSE(g.Lights[0]->enabled());
}

TEST_F(GeneratorTest, ItsPromptWhileCarrying) {
  Generator& g = generator(100);
  g.On = false;  // full, and kept full
  InspectManager& bottle = item("Bottle", {1.5f, 1.6f, 2});
  bottle.UseCarrySystem = true;
  pickUp(bottle);
  lookAt({0, 1.6f, 3});
  frames(3);
  EXPECT_EQ(promptText(), "[E] Generator Full");
  g.Fuel = 57.4f;
  // A marker the generator would never write, so any rewrite of the text shows up.
  g.InteractionText = "unchanged";
  frames(1);
  EXPECT_EQ(g.InteractionText, "unchanged") << "a carried item that holds no fuel leaves the text";
}

TEST_F(GeneratorTest, LampsNeedARunningGeneratorWithFuelAndDrawOnIt) {
  InteractionManager& unpowered = lamp(nullptr);
  Generator& g = generator(20);
  InteractionManager& powered = lamp(&g);
  // Moved away from the spot lamp() gives to both, so that the two boxes do not overlap.
  powered.transform().setPosition({-1.5f, 1.6f, 4});
  frames(1);
  EXPECT_FALSE(unpowered.NeedsEnergy) << "no generator, no energy to need";
  unpowered.OpenLight();
  EXPECT_FALSE(unpowered.Open);
  powered.OnInteract();
  EXPECT_TRUE(powered.Open);
  EXPECT_TRUE(powered.OpenLigts[0]->enabled());
  // A device that is on adds 1 to the generator's own draw of 3, and switching it off takes that 1
  // back.
  EXPECT_FLOAT_EQ(g.ConsumeSpeed, 4);
  powered.OnInteract();
  EXPECT_FALSE(powered.Open);
  EXPECT_FLOAT_EQ(g.ConsumeSpeed, 3);
  powered.OnInteract();
  // Running dry switches the lamp off by itself and lowers the draw again.
  runFor(40);
  // At a draw of 4, 20 units last 100 * ln(30 / 10) / 4, about 27.5 s, so 40 s is well past empty.
  EXPECT_FALSE(g.On);
  EXPECT_FALSE(powered.Open);
  EXPECT_FALSE(powered.OpenLigts[0]->enabled());
  EXPECT_FLOAT_EQ(g.ConsumeSpeed, 3);
  powered.OnInteract();
  EXPECT_FALSE(powered.Open);
}

TEST_F(GeneratorTest, ARadioPlaysOnlyWithPowerAndStopsWhenItRunsOut) {
  Generator& g = generator(20);
  InteractionManager& radio = boxWith<InteractionManager>("Radio", {-1.5f, 1.6f, 2}, {0.3f, 0.3f, 0.3f}, false);
  auto& speaker = radio.object().addComponent<engine::AudioSource>();
  speaker.playOnStart = false;
  radio.UseSoundSystem = true;
  radio.SoundClip = &music;
  radio.NeedsEnergy = true;
  radio.Generator = &g;
  radio.RedLight = &lightAt("RedLight");
  radio.object().setActive(true);
  frames(1);
  radio.OnInteract();
  EXPECT_TRUE(radio.Playing);
  EXPECT_TRUE(speaker.isPlaying());
  EXPECT_TRUE(speaker.loop);
  EXPECT_TRUE(radio.RedLight->enabled());
  EXPECT_FLOAT_EQ(g.ConsumeSpeed, 4);
  g.ChangeState();  // stopped by hand: the radio goes quiet
  // The radio notices the loss of power in its own next frame; ChangeState does not have to tell
  // it.
  frames(1);
  EXPECT_FALSE(radio.Playing);
  EXPECT_FALSE(speaker.isPlaying());
  EXPECT_FALSE(radio.RedLight->enabled());
  // The draw must fall back here as well, or each power cut would leave the generator burning
  // faster.
  EXPECT_FLOAT_EQ(g.ConsumeSpeed, 3);
  radio.OnInteract();
  EXPECT_FALSE(radio.Playing) << "no power, no sound";
}

}  // namespace
