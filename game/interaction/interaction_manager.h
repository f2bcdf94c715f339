#pragma once
// A switchable device: a lamp (lights), a sound source (a looping clip, with a red light while it
// plays) and an object toggle, in any combination. A device with NeedsEnergy runs on its Generator:
// lamp and sound switch only while the generator runs with fuel, each adds PlusSpeed to the
// generator's burn rate while on, and both go off by themselves when the generator stops or runs dry.
// A lamp or sound source without a generator never switches. The object toggle (OpenObject, bound in
// scene data) needs no power.
#include <string>
#include <vector>

#include "game/interaction/tessik_interactable.h"

namespace engine {
class AudioClip;
class AudioSource;
class Light;
class SceneObject;
}  // namespace engine

namespace Tessik {

class Generator;

class InteractionManager : public Interactable {
 public:
  GW_REFLECT(InteractionManager);

  bool NeedsEnergy = false;
  engine::Ref<Tessik::Generator> Generator;
  float PlusSpeed = 1;
  bool UseLightSystem = false;
  std::vector<engine::Ref<engine::Light>> OpenLigts;
  bool Open = false;
  bool UseSoundSystem = false;
  engine::Ref<engine::AudioSource> AudioSource;
  engine::AudioClip* SoundClip = nullptr;
  engine::Ref<engine::Light> RedLight;
  bool Playing = false;
  bool UseObjectSystem = false;
  engine::Ref<engine::SceneObject> ToChange;
  bool ObjEnabled = false;
  std::string OpenText = "Open Lamp";
  std::string CloseText = "Close Lamp";
  engine::EventList<> EnabledEvent, DisbledEvent;

  void created() override;
  void firstFrame() override;
  void frame() override;
  void OnRaycast() override;
  void OnRaycastFinish() override;
  void OnInteract() override;

  void OpenLight();
  void PlaySound();
  void OpenObject();

 private:
  bool powered() const;
  void drawPower(float amount);
  void setLights(bool on);
  void setRedLight(bool on);
};

}  // namespace Tessik
