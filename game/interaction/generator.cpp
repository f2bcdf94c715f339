/*
 * Burns fuel while running and keeps lamps and sound in step with the On flag. A use goes from
 * OnInteract to Fill, which pours from the carried item or, with empty hands, hands over to
 * ChangeState. Switching is split in two: Changed is set where the state changes, and frame later
 * applies it to the lamps once and clears it.
 */
#include "game/interaction/generator.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/fx/light.h"
#include "engine/math/text.h"
#include "game/interaction/carry_manager.h"
#include "game/interaction/inspect_manager.h"

namespace Tessik {

GW_DEFINE_TYPE(Generator) {
  t.base<Interactable>();
  t.field("Changed", &Generator::Changed);
  t.field("LookingAt", &Generator::LookingAt);
  t.field("Fuel", &Generator::Fuel);
  t.field("On", &Generator::On);
  t.field("StartFuel", &Generator::StartFuel);
  t.field("MaxFuel", &Generator::MaxFuel);
  t.field("ConsumeSpeed", &Generator::ConsumeSpeed);
  t.field("Lights", &Generator::Lights);
  t.field("GeneratorSound", &Generator::GeneratorSound);
  t.field("GeneratorEmptyText", &Generator::GeneratorEmptyText);
  t.field("GeneratorFuelText", &Generator::GeneratorFuelText);
  t.field("GeneratorFullText", &Generator::GeneratorFullText);
  t.field("FillGeneratorText", &Generator::FillGeneratorText);
  t.field("GeneratorStartEvent", &Generator::GeneratorStartEvent);
  t.field("GeneratorStopEvent", &Generator::GeneratorStopEvent);
  t.field("carried", &Generator::carried);
  t.method("Fill", &Generator::Fill);
  t.method("ChangeState", &Generator::ChangeState);
}

namespace {
// Fuel approaches this level while burning, so that it crosses 0 in finite time.
constexpr float kBurnFloor = -10;
// A generator without lamps shuts down once its fuel falls to this.
constexpr float kShutDownFuel = 0.99f;
}  // namespace

engine::AudioSource* Generator::source() const { return getComponent<engine::AudioSource>(); }

void Generator::setLights(bool on) {
  for (const auto& light : Lights) {
    if (light) light->setEnabled(on);
  }
}

void Generator::silence() {
  if (engine::AudioSource* audio = source()) {
    audio->stop();
    audio->clip = nullptr;
  }
}

void Generator::firstFrame() {
  Changed = true;
  Fuel = StartFuel;
  if (engine::AudioSource* audio = source()) {
    audio->clip = GeneratorSound;
    audio->loop = true;
    // Only a full tank starts the loop here; a running generator with less fuel is started by its
    // first frame call.
    if (On && Fuel >= MaxFuel) {
      audio->play();
    } else {
      audio->stop();
    }
  }
  copyPromptLabel();
}

void Generator::frame() {
  engine::AudioSource* audio = source();
  if (audio && !audio->isPlaying() && On && Fuel > 0) {
    // silence takes the clip away, so it has to be set again before playing.
    audio->clip = GeneratorSound;
    audio->play();
  }
  if (On) {
    // The burn slows as the tank empties: at ConsumeSpeed 3 and a 0.02 s frame, a tank at 100
    // loses 110 * 0.0006 = 0.066, one near 0 only 0.006.
    Fuel += (kBurnFloor - Fuel) * (engine::deltaTime() * ConsumeSpeed / 100);
    if (Fuel > 0 && !Lights.empty()) {
      if (Changed) {
        Changed = false;
        setLights(true);
      }
      // Keeps a generator with lamps away from the threshold below: at Fuel 0.5 it runs on, while
      // one without lamps shuts down.
      return;
    }
    if (Fuel <= kShutDownFuel) {
      // Running dry does not pass through ChangeState, so GeneratorStopEvent is not fired for it.
      Fuel = 0;
      Changed = true;
      On = false;
      setLights(false);
      silence();
    }
  }
  // Applies a stop made by ChangeState, and darkens the lamps of a generator that begins switched
  // off.
  if (!On && Changed) {
    Changed = false;
    setLights(false);
    silence();
  }
}

void Generator::OnRaycast() {
  showLookPrompt(true);
  InspectManager* item = CarryManager::Carried.get();
  const std::string fuel = "  (%" + engine::text::noDecimals(Fuel) + ")";
  if (!item && Fuel <= 0) {
    InteractionText = GeneratorEmptyText;
  } else if (!item) {
    InteractionText = GeneratorFuelText + fuel + "\n[" + keyName() + (On ? "] Stop Generator" : "] Start Generator");
  } else if (Fuel >= MaxFuel) {
    InteractionText = GeneratorFullText;
  } else if (item->IsFuel) {
    InteractionText = FillGeneratorText + fuel;
  }
}

void Generator::OnRaycastFinish() { hidePrompt(); }

void Generator::OnInteract() {
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  playInteractSound(source());
  Fill();
}

void Generator::Fill() {
  carried = CarryManager::Carried.get();
  InspectManager* item = carried.get();
  if (!item) {
    ChangeState();
    return;
  }
  InteractionEvent.invoke();
  engine::AudioSource* audio = source();
  if (audio && item->FuelSound) audio->playOneShot(item->FuelSound);
  if (item->FuelAmount >= 0) {
    // Must be taken before Fuel changes. Tank 70 of 100 and can 50: room is 30, Fuel reaches 120
    // and is cut to 100, the can keeps 20. With a can of 20, Fuel becomes 90 and the can's -10 is
    // raised to 0.
    const float room = MaxFuel - Fuel;
    Fuel += item->FuelAmount;
    item->FuelAmount -= room;
    Fuel = std::min(Fuel, MaxFuel);
    item->FuelAmount = std::max(item->FuelAmount, 0.0f);
  }
  // An emptied can leaves the player's hands at once; one with fuel left stays carried.
  if (item->FuelAmount <= 0) item->FuelDone();
  if (Fuel >= 0 && On && audio) {
    audio->loop = true;
    audio->play();
  }
}

void Generator::ChangeState() {
  // An empty tank changes nothing and fires no event.
  if (Fuel <= 0) return;
  InteractionEvent.invoke();
  // The lamps are not touched here; this makes the next frame call switch them.
  Changed = true;
  On = !On;
  engine::AudioSource* audio = source();
  if (!On) {
    GeneratorStopEvent.invoke();
    if (audio) audio->stop();
  } else {
    GeneratorStartEvent.invoke();
    if (audio && GeneratorSound) audio->playOneShot(GeneratorSound);
  }
}

}  // namespace Tessik
