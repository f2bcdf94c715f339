/*
 * Switches a lamp, a looping sound and an object, and keeps the generator's ConsumeSpeed in step
 * with what is on. created() settles the starting flags, firstFrame() adds the load of whatever
 * starts on, OnInteract() switches lamp and sound, and frame() turns both off when power is lost.
 * Each later change of Open or Playing here comes with one drawPower call of the matching sign; a
 * change without it would leave the burn rate wrong for good.
 */
#include "game/interaction/interaction_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/builder.h"
#include "engine/fx/light.h"
#include "game/interaction/generator.h"

namespace Tessik {

GW_DEFINE_TYPE(InteractionManager) {
  t.base<Interactable>();
  t.field("NeedsEnergy", &InteractionManager::NeedsEnergy);
  t.field("Generator", &InteractionManager::Generator);
  t.field("PlusSpeed", &InteractionManager::PlusSpeed);
  t.field("UseLightSystem", &InteractionManager::UseLightSystem);
  t.field("OpenLigts", &InteractionManager::OpenLigts);
  t.field("Open", &InteractionManager::Open);
  t.field("UseSoundSystem", &InteractionManager::UseSoundSystem);
  t.field("AudioSource", &InteractionManager::AudioSource);
  t.field("SoundClip", &InteractionManager::SoundClip);
  t.field("RedLight", &InteractionManager::RedLight);
  t.field("Playing", &InteractionManager::Playing);
  t.field("UseObjectSystem", &InteractionManager::UseObjectSystem);
  t.field("ToChange", &InteractionManager::ToChange);
  t.field("ObjEnabled", &InteractionManager::ObjEnabled);
  t.field("OpenText", &InteractionManager::OpenText);
  t.field("CloseText", &InteractionManager::CloseText);
  t.field("EnabledEvent", &InteractionManager::EnabledEvent);
  t.field("DisbledEvent", &InteractionManager::DisbledEvent);
  t.method("OpenLight", &InteractionManager::OpenLight);
  t.method("PlaySound", &InteractionManager::PlaySound);
  t.method("OpenObject", &InteractionManager::OpenObject);
}

void InteractionManager::created() {
  // With NeedsEnergy off, powered() is false and frame() returns at once.
  if (!Generator) NeedsEnergy = false;
  if (!AudioSource) AudioSource = getComponent<engine::AudioSource>();
  if (!SoundClip) {
    UseSoundSystem = false;
  } else if (AudioSource) {
    // Takes the flag from the source's own start setting, so that Playing matches a source that
    // starts by itself.
    Playing = AudioSource->playOnStart;
  }
  if (UseObjectSystem && ToChange) ObjEnabled = ToChange->activeSelf();
}

void InteractionManager::firstFrame() {
  // Lamp and sound count separately: with PlusSpeed 1 and both on at the start, the burn rate
  // rises by 2.
  if (NeedsEnergy) {
    if (Playing) drawPower(PlusSpeed);
    if (Open) drawPower(PlusSpeed);
  }
  copyPromptLabel();
}

// Also false for a device with NeedsEnergy off, so OpenLight and PlaySound leave such a device as
// it is.
bool InteractionManager::powered() const { return NeedsEnergy && Generator && Generator->On && Generator->Fuel > 0; }

void InteractionManager::drawPower(float amount) {
  if (Generator) Generator->ConsumeSpeed += amount;
}

void InteractionManager::setLights(bool on) {
  for (const auto& light : OpenLigts) {
    if (light) light->setEnabled(on);
  }
}

void InteractionManager::setRedLight(bool on) {
  if (RedLight) RedLight->setEnabled(on);
}

void InteractionManager::OnRaycast() {
  // Shows the text chosen at the previous check, so a switch reaches the label one check later.
  showLookPrompt(false);
  // The text for the next look; with several systems the last one decides.
  if (UseLightSystem) InteractionText = Open ? CloseText : OpenText;
  if (UseSoundSystem) InteractionText = Playing ? CloseText : OpenText;
  if (UseObjectSystem) InteractionText = ObjEnabled ? CloseText : OpenText;
}

void InteractionManager::OnRaycastFinish() { hidePrompt(); }

void InteractionManager::OnInteract() {
  if (!InteractEnabled) {
    hidePrompt();
    return;
  }
  playInteractSound(AudioSource);
  // Runs before the switching, so listeners still find the old Open and Playing.
  InteractionEvent.invoke();
  if (UseLightSystem) OpenLight();
  if (UseSoundSystem) PlaySound();
}

void InteractionManager::OpenLight() {
  if (!powered()) return;
  // Flipped before the events, so their listeners read the new Open, while the lights themselves
  // change only at the end.
  Open = !Open;
  if (!Open) {
    DisbledEvent.invoke();
    drawPower(-PlusSpeed);
  } else {
    EnabledEvent.invoke();
    drawPower(PlusSpeed);
  }
  setLights(Open);
}

void InteractionManager::PlaySound() {
  if (!powered()) return;
  if (Playing) {
    DisbledEvent.invoke();
    setRedLight(false);
    drawPower(-PlusSpeed);
    if (AudioSource) AudioSource->stop();
  } else {
    EnabledEvent.invoke();
    setRedLight(true);
    drawPower(PlusSpeed);
    if (AudioSource) {
      // Set before play() so that the source plays SoundClip, whatever clip it held.
      AudioSource->clip = SoundClip;
      AudioSource->loop = true;
      AudioSource->play();
    }
  }
  // Flipped last, unlike Open in OpenLight: listeners of the two events still read the old Playing
  // here.
  Playing = !Playing;
}

void InteractionManager::OpenObject() {
  // Works from the flag and not from the object's real state. If other code has hidden ToChange
  // while the flag is true, the next call only clears the flag and the object stays hidden.
  ObjEnabled = !ObjEnabled;
  if (ObjEnabled) {
    EnabledEvent.invoke();
  } else {
    DisbledEvent.invoke();
  }
  if (ToChange) ToChange->setActive(ObjEnabled);
}

void InteractionManager::frame() {
  // Not the same as !powered(), which is also true for a device without NeedsEnergy and would
  // switch that one off here.
  if (!NeedsEnergy || (Generator && Generator->On && Generator->Fuel > 0)) return;
  // Power lost: a playing sound and an open lamp go off, without their events.
  if (Playing) {
    setRedLight(false);
    // Clearing the flag limits this to once per outage; otherwise the load would be taken off
    // again every frame.
    Playing = false;
    drawPower(-PlusSpeed);
    if (AudioSource) AudioSource->stop();
  }
  if (Open) {
    Open = false;
    drawPower(-PlusSpeed);
    setLights(false);
  }
}

}  // namespace Tessik
