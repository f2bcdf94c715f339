#pragma once
// A door. It opens and closes by its animation controller (states "Open", "Close", "Open Idle",
// "Close Idle", "Peek Open", "Peek Close"; float "Speed"); use is ignored while a swing plays.
//  - Locked: usable once the scene's KeyManager holds OpenCode among its first five codes.
//  - Blocked: barricaded by the Block objects in Blocks until the last one breaks.
//  - Peekable: holding the use key past 0.3 s opens it a crack; releasing the key, or walking 4 m
//    away, closes it again. A tap opens it fully.
//  - Slamable: struck at MaxBreakImpulse or more (OnEnter) while the player stands in its Checker
//    volume, it bursts open without its open sound and stays broken (DoorBlockedForever).
//  - A door without its audio source, open sound and close sound works once and then counts as
//    broken; the content check refuses such a door.
// The prompt shown is the text chosen on the previous look.
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/math/math.h"
#include "game/interaction/tessik_interactable.h"

namespace engine {
class AnimationController;
class AudioClip;
class AudioSource;
class SceneObject;
class Text;
}  // namespace engine

namespace Tessik {

class KeyManager;

class GeneralInteractable : public Interactable {
 public:
  GW_REFLECT(GeneralInteractable);

  engine::Ref<engine::AnimationController> anim;
  std::string OpenName = "Open";
  std::string CloseName = "Close";
  engine::Vec3 ClosePosition{0, 0, 0};
  engine::Vec3 CloseRotation{0, 0, 0};  // Euler degrees, world
  engine::Ref<engine::Text> InfoText;
  bool Open = false;
  bool Peek = false;
  bool SoundSystem = true;
  engine::Ref<engine::AudioSource> AudioSource;
  engine::AudioClip* OpenSound = nullptr;
  engine::AudioClip* CloseSound = nullptr;
  bool BlockSystem = false;
  bool DoorBlockedForever = false;
  bool Blocked = false;
  float BlockHealth = 75;
  std::vector<engine::Ref<engine::SceneObject>> Blocks;
  bool Peekable = false;
  engine::AudioClip* PeekOpenSound = nullptr;
  engine::AudioClip* PeekCloseSound = nullptr;
  bool Slamable = false;
  float MaxBreakImpulse = 5;
  engine::AudioClip* SlamSound = nullptr;
  bool Locked = false;
  std::string OpenCode;
  engine::Ref<KeyManager> key;
  std::string OpenDoorText = "Open Door";
  std::string CloseDoorText = "Close Door";
  std::string KeyMissingText = "Valid Key Is Missing";
  std::string DoorBlockedText = "Door Blocked";
  std::string DoorBrokenText = "Door Broken";
  engine::EventList<> DoorOpenEvent, DoorCloseEvent, DoorPeekEvent, DoorReleaseEvent, DoorSlammedEvent;

  void firstFrame() override;
  void physicsStep() override;
  void OnRaycast() override;
  void OnRaycastFinish() override;
  void OnInteract() override;

  // Whether the door may be operated by key: unlocked, or OpenCode among the first five keys held.
  bool CheckKey() const;
  void OpenTrigger(bool playsound);
  void PeekTrigger();
  // A body struck the door at this speed or impulse.
  void OnEnter(float velocity);
  // A block was removed from Blocks.
  void BlockBroke();

 private:
  engine::Routine HoldRoutine();
  bool swinging();
  bool inState(std::initializer_list<const char*> states);
  void playOnce(engine::AudioClip* clip);
  bool useKeyHeld() const;
};

}  // namespace Tessik
