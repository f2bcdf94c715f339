/*
 * Runs a door on the flags Open, Peek, Blocked and DoorBlockedForever. A use starts HoldRoutine,
 * which after a short wait calls PeekTrigger or OpenTrigger; a hit by a body goes through OnEnter
 * to OpenTrigger. Both triggers toggle their own flag and refuse while the door is locked,
 * barricaded or swinging, so callers may try at any time. physicsStep ends a peek and draws a shut
 * door back to its rest pose.
 */
#include "game/interaction/general_interactable.h"

#include <algorithm>

#include "engine/animation/animation_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/fx/renderer.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/interaction/block.h"
#include "game/interaction/checker.h"
#include "game/interaction/key_manager.h"
#include "game/interaction/scene_managment.h"

namespace Tessik {

GW_DEFINE_TYPE(GeneralInteractable) {
  t.base<Interactable>();
  t.field("anim", &GeneralInteractable::anim);
  t.field("OpenName", &GeneralInteractable::OpenName);
  t.field("CloseName", &GeneralInteractable::CloseName);
  t.field("ClosePosition", &GeneralInteractable::ClosePosition);
  t.field("CloseRotation", &GeneralInteractable::CloseRotation);
  t.field("InfoText", &GeneralInteractable::InfoText);
  t.field("Open", &GeneralInteractable::Open);
  t.field("Peek", &GeneralInteractable::Peek);
  t.field("SoundSystem", &GeneralInteractable::SoundSystem);
  t.field("AudioSource", &GeneralInteractable::AudioSource);
  t.field("OpenSound", &GeneralInteractable::OpenSound);
  t.field("CloseSound", &GeneralInteractable::CloseSound);
  t.field("BlockSystem", &GeneralInteractable::BlockSystem);
  t.field("DoorBlockedForever", &GeneralInteractable::DoorBlockedForever);
  t.field("Blocked", &GeneralInteractable::Blocked);
  t.field("BlockHealth", &GeneralInteractable::BlockHealth);
  t.field("Blocks", &GeneralInteractable::Blocks);
  t.field("Peekable", &GeneralInteractable::Peekable);
  t.field("PeekOpenSound", &GeneralInteractable::PeekOpenSound);
  t.field("PeekCloseSound", &GeneralInteractable::PeekCloseSound);
  t.field("Slamable", &GeneralInteractable::Slamable);
  t.field("MaxBreakImpulse", &GeneralInteractable::MaxBreakImpulse);
  t.field("SlamSound", &GeneralInteractable::SlamSound);
  t.field("Locked", &GeneralInteractable::Locked);
  t.field("OpenCode", &GeneralInteractable::OpenCode);
  t.field("key", &GeneralInteractable::key);
  t.field("OpenDoorText", &GeneralInteractable::OpenDoorText);
  t.field("CloseDoorText", &GeneralInteractable::CloseDoorText);
  t.field("KeyMissingText", &GeneralInteractable::KeyMissingText);
  t.field("DoorBlockedText", &GeneralInteractable::DoorBlockedText);
  t.field("DoorBrokenText", &GeneralInteractable::DoorBrokenText);
  t.field("DoorOpenEvent", &GeneralInteractable::DoorOpenEvent);
  t.field("DoorCloseEvent", &GeneralInteractable::DoorCloseEvent);
  t.field("DoorPeekEvent", &GeneralInteractable::DoorPeekEvent);
  t.field("DoorReleaseEvent", &GeneralInteractable::DoorReleaseEvent);
  t.field("DoorSlammedEvent", &GeneralInteractable::DoorSlammedEvent);
  t.method("OpenTrigger", &GeneralInteractable::OpenTrigger);
  t.method("PeekTrigger", &GeneralInteractable::PeekTrigger);
  t.method("OnEnter", &GeneralInteractable::OnEnter);
  t.method("BlockBroke", &GeneralInteractable::BlockBroke);
}

namespace {

// A door reads only the first keys picked up.
constexpr size_t kKeysRead = 5;
// How long the use key must be held for a peek, and how far the player may walk from a peeking door.
constexpr float kPeekHold = 0.3f;
constexpr float kPeekReach = 4;
// The fraction per second by which a pushed door is pulled back into its closed pose.
constexpr float kReturnRate = 3;
// Written to the animation float "Speed" by a slam and not set back here; OnInteract refuses the
// door from then on.
constexpr float kSlamSpeed = 3.6f;

}  // namespace

void GeneralInteractable::firstFrame() {
  key = engine::findObjectOfType<KeyManager>();
  // Replaces any loaded value, so the door has to stand at its closed position when the scene
  // starts. CloseRotation is not measured and must come from the data.
  ClosePosition = transform().position();
  if (auto* mesh = object().getComponentInChildren<engine::Renderer>()) mesh->setEnabled(true);
  if (!anim) anim = getComponent<engine::AnimationController>();
  if (!AudioSource) AudioSource = getComponent<engine::AudioSource>();
  // One missing part silences everything that goes through playOnce, peek and slam sounds
  // included, and makes OpenTrigger mark the door broken after its first move.
  if (!OpenSound || !CloseSound || !AudioSource) SoundSystem = false;
  // The flag follows the size of the list, not its contents. Each Block found gets a link back to
  // this door and takes its starting health from it.
  if (!Blocks.empty()) {
    Blocked = true;
    for (const auto& blockObject : Blocks) {
      Block* block = blockObject ? blockObject->getComponent<Block>() : nullptr;
      if (!block) continue;
      block->DoorRotation = this;
      block->Health = BlockHealth;
    }
  }
  if (anim) anim->applyRootMotion = true;
  copyPromptLabel();
}

bool GeneralInteractable::CheckKey() const {
  if (!Locked) return true;
  if (!key) return false;
  // With seven codes held n is 5 and the last two are not searched; with two held n is 2, which
  // keeps the search inside the list.
  const size_t n = std::min(key->KeyCode.size(), kKeysRead);
  return std::find(key->KeyCode.begin(), key->KeyCode.begin() + static_cast<long>(n), OpenCode) !=
         key->KeyCode.begin() + static_cast<long>(n);
}

void GeneralInteractable::OnRaycast() {
  if (InteractEnabled) {
    // A peeking door's text already names the key, so the prefix is left out then.
    showPrompt(ShowKeyCode && !Peek ? "[" + keyName() + "] " + InteractionText : InteractionText);
  } else {
    hidePrompt();
  }
  // The first match wins: a barricaded door reads as blocked even if it is also locked. InfoText
  // gets the new text at once, while showPrompt above has already run with the old one.
  if (Blocked) {
    InteractionText = DoorBlockedText;
  } else if (DoorBlockedForever) {
    InteractionText = DoorBrokenText;
  } else if (!CheckKey()) {
    InteractionText = KeyMissingText;
  } else if (Open) {
    InteractionText = CloseDoorText;
  } else if (!Peekable) {
    InteractionText = OpenDoorText;
  } else if (Peek) {
    InteractionText = "Release [" + keyName() + "] Close Door";
  } else {
    InteractionText = OpenDoorText + "\nHold [" + keyName() + "] Peek Door";
  }
  if (InfoText) InfoText->text = InteractionText;
}

void GeneralInteractable::OnRaycastFinish() { hidePrompt(); }

void GeneralInteractable::OnInteract() {
  if (DoorBlockedForever) return;
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  // Sound and event come before the key test, so a locked or barricaded door still answers a use
  // with them.
  playInteractSound(AudioSource);
  InteractionEvent.invoke();
  if (CheckKey()) startRoutine(HoldRoutine());
}

engine::Routine GeneralInteractable::HoldRoutine() {
  // The key is read once, when the wait ends: let go after 0.1 s, the door still moves only at 0.3
  // s. Doors that cannot peek wait just as long.
  co_await engine::seconds(kPeekHold);
  if (useKeyHeld() && Peekable) {
    PeekTrigger();
  } else {
    OpenTrigger(true);
  }
}

bool GeneralInteractable::useKeyHeld() const {
  return engine::Runtime::current().service<engine::Input>().key(InteractKey);
}

bool GeneralInteractable::inState(std::initializer_list<const char*> states) {
  // Without an animation controller the door never counts as swinging, and the triggers switch
  // flags and fire events straight away.
  if (!anim) return false;
  for (const char* s : states) {
    if (anim->isInState(s)) return true;
  }
  return false;
}

// Peek states are left out on purpose of use: physicsStep must be able to release a peek while
// "Peek Open" is still playing.
bool GeneralInteractable::swinging() { return inState({"Open", "Close"}); }

void GeneralInteractable::playOnce(engine::AudioClip* clip) {
  if (SoundSystem && clip && AudioSource) AudioSource->playOneShot(clip);
}

void GeneralInteractable::OpenTrigger(bool playsound) {
  if (!CheckKey() || Blocked || swinging()) return;
  if (Open) {
    if (anim) anim->play(CloseName);
    DoorCloseEvent.invoke();
    Open = false;
    if (playsound) playOnce(CloseSound);
  } else {
    if (anim) anim->play(OpenName);
    DoorOpenEvent.invoke();
    Open = true;
    if (playsound) playOnce(OpenSound);
  }
  // Refused calls have returned above, so this is reached only after the door has moved.
  // OnInteract then turns away later uses.
  if (!SoundSystem) DoorBlockedForever = true;
}

void GeneralInteractable::PeekTrigger() {
  if (!CheckKey() || Blocked || swinging()) return;
  engine::AudioClip* sound;
  if (Peek) {
    DoorReleaseEvent.invoke();
    // The default names give "Peek Close" here and "Peek Open" below, the fixed names that
    // physicsStep and OnEnter test. Changing CloseName or OpenName changes the state played, not
    // the states tested.
    if (anim) anim->play("Peek " + CloseName);
    Peek = false;
    sound = PeekCloseSound;
  } else {
    if (anim) anim->play("Peek " + OpenName);
    DoorPeekEvent.invoke();
    Peek = true;
    sound = PeekOpenSound;
  }
  playOnce(sound);
}

void GeneralInteractable::physicsStep() {
  // While one of these states plays, the animation owns the pose and the pull must not fight it.
  // Without a controller the test is false and a door that is not Open is pulled on each step.
  if (!Open && !inState({"Close", "Peek Close", "Peek Open", "Close Idle", "Open Idle"})) {
    // A step of 0.02 s gives t = 0.06, so 6% of the remaining way. The cap matters for steps above
    // a third of a second, which would otherwise overshoot the closed pose.
    const float t = std::min(1.0f, engine::deltaTime() * kReturnRate);
    engine::Transform& door = transform();
    door.setPosition(engine::lerp(door.position(), ClosePosition, t));
    door.setRotation(engine::nlerp(door.rotation(), engine::eulerToQuat(CloseRotation), t));
  }
  if (Peek) {
    SceneManagment* registry = SceneManagment::instance.get();
    const bool farAway = registry && registry->Player &&
                         glm::distance(transform().position(), registry->Player->transform().position()) >= kPeekReach;
    // Peek is set, so this call takes the closing branch. If it is refused, Peek stays set and the
    // next step tries again. Without a registry or a player only the key ends the peek.
    if (!useKeyHeld() || farAway) PeekTrigger();
  }
  if (!InteractEnabled) hidePrompt();
}

void GeneralInteractable::OnEnter(float velocity) {
  auto* checker = object().getComponentInChildren<Checker>();
  if (!Slamable || !checker || !checker->CheckSlam() || Blocked || !CheckKey()) return;
  // A speed equal to the limit counts: at the default 5, a hit at 5 slams and one at 4.9 does
  // nothing. A slam leaves Open set, so further hits from the same run stop here.
  if (inState({"Close", "Peek Close", "Peek Open"}) || Open || velocity < MaxBreakImpulse) return;
  DoorSlammedEvent.invoke();
  if (anim) anim->setFloat("Speed", kSlamSpeed);
  playOnce(SlamSound);
  // Works before the call only because OpenTrigger does not test this flag; with such a test
  // there, a slammed door would stay shut.
  DoorBlockedForever = true;
  OpenTrigger(false);
}

void GeneralInteractable::BlockBroke() {
  // The caller must take its entry out of Blocks first, otherwise the list still counts that block
  // and the door stays barred.
  if (Blocks.empty()) Blocked = false;
}

}  // namespace Tessik
