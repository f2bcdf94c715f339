#pragma once
// A generator: holds fuel (0 to MaxFuel), burns it while running, lights its own lamps while it has
// fuel and powers the devices that need energy (each adds its draw to ConsumeSpeed while on). Fuel
// burns as an exponential approach towards -10 (so it crosses 0 in finite time: a full tank at burn
// rate 3 lasts 100 ln 11 / 3, about 80 s); at 0 (0.99 for a generator without lamps) it shuts down.
// Used with empty hands it starts or stops (not while empty); used while carrying a fuel can it takes
// what the tank can hold from the can. Refuelling does not restart a stopped generator.
#include <string>
#include <vector>

#include "game/interaction/tessik_interactable.h"

namespace engine {
class AudioClip;
class AudioSource;
class Light;
}  // namespace engine

namespace Tessik {

class InspectManager;

class Generator : public Interactable {
 public:
  GW_REFLECT(Generator);

  bool Changed = false;
  bool LookingAt = false;
  float Fuel = 0;
  bool On = true;
  float StartFuel = 0;
  float MaxFuel = 100;
  float ConsumeSpeed = 3;
  std::vector<engine::Ref<engine::Light>> Lights;
  engine::AudioClip* GeneratorSound = nullptr;
  std::string GeneratorEmptyText = "Generator Empty";
  std::string GeneratorFuelText = "Generator Fuel";
  std::string GeneratorFullText = "Generator Full";
  std::string FillGeneratorText = "Fill Generator";
  engine::EventList<> GeneratorStartEvent, GeneratorStopEvent;
  // The item used for the last refuel.
  engine::Ref<InspectManager> carried;

  void firstFrame() override;
  void frame() override;
  void OnRaycast() override;
  void OnRaycastFinish() override;
  void OnInteract() override;

  // Refuel from the carried item, or start or stop when nothing is carried.
  void Fill();
  void ChangeState();

 private:
  engine::AudioSource* source() const;
  void setLights(bool on);
  void silence();
};

}  // namespace Tessik
