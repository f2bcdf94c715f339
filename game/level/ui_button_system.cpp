/*
 * Turns button presses into changes on the canvas's children. Handlers reach a child by its index
 * through show(), so the order of the children in the scene must match the numbers used here. A
 * page handler switches its own page on and the other three off, while the box and settings
 * handlers touch one child and leave the pages alone. Separately, frame() keeps the rewarded-video
 * controls in step with the ad manager.
 */
#include "game/level/ui_button_system.h"

#include "engine/content/scene_manager.h"
#include "engine/core/builder.h"
#include "engine/core/log.h"
#include "engine/core/lookup.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/economy/ad_manager.h"
#include "game/economy/audio_manager.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/gundescription_display.h"

GW_DEFINE_TYPE(UIButtonSystem) {
  using U = UIButtonSystem;
  t.field("AmmoButton", &U::AmmoButton);
  t.method("MainMenu", &U::MainMenu);
  t.method("store", &U::store);
  t.method("weaponPannel", &U::weaponPannel);
  t.method("setting", &U::setting);
  t.method("settingPannelOff", &U::settingPannelOff);
  t.method("showMessagebox", &U::showMessagebox);
  t.method("messageBox", &U::messageBox);
  t.method("showGoldMessagebox", &U::showGoldMessagebox);
  t.method("TurnOffGoldmessageBox", &U::TurnOffGoldmessageBox);
  t.method("selectItem", &U::selectItem);
  t.method("freeGold", &U::freeGold);
  t.method("FreeMachineGun", &U::FreeMachineGun);
  t.method("quitGame", &U::quitGame);
}

namespace {

// Does nothing while there is no UIManager instance, so callers need no check of their own.
void moveHighlight(float x) {
  if (UIManager* ui = UIManager::Instance()) ui->buttonSelection(x);
}

// Switches the display components and not the card object, so the card itself stays as active as
// it was.
void enableDescription(const engine::SceneObject& card, bool on) {
  for (GundescriptionDisplay* display : card.getComponents<GundescriptionDisplay>()) display->setEnabled(on);
}

}  // namespace

void UIButtonSystem::firstFrame() {
  button = engine::findObject("Canvas");
  freeGoldButton = engine::findObject("FreeGoldButton");
  freeGunbutton = engine::findObject("Free_Gun_button");
  banner = engine::findObject("Banner");
  if (banner) banner->setActive(true);
}

void UIButtonSystem::frame() {
  if (AdManager* ads = AdManager::Instance()) ads->destroyBanner();
  // Read once, so that the three controls below agree within a frame.
  const bool videoReady = AdManager::rewardedVideoLoaded();
  if (freeGunbutton) freeGunbutton->setActive(videoReady);
  if (banner) banner->setActive(videoReady);
  if (freeGoldButton) {
    // Unlike the other two, this button stays visible without a video and merely stops taking
    // presses.
    if (auto* press = freeGoldButton->getComponent<engine::Button>()) press->interactable = videoReady;
  }
}

void UIButtonSystem::show(int child, bool active) {
  if (!button) return;
  // The index must not be negative, since the cast would turn it into a huge one. A child that is
  // not there is skipped.
  if (engine::SceneObject* page = button->child(static_cast<size_t>(child))) page->setActive(active);
}

void UIButtonSystem::MainMenu() {
  playSound("Common Button Sound");
  show(2, true);
  show(3, false);
  show(4, false);
  show(5, false);
}

void UIButtonSystem::store() {
  playSound("Common Button Sound");
  show(3, true);
  show(2, false);
  show(4, false);
  show(5, false);
}

void UIButtonSystem::weaponPannel() {
  moveHighlight(kPageOpenHighlightX);
  show(5, true);
  // Has to come before selectItem, which reaches the gun cards through gunsObject; with it still
  // null no description would be switched.
  gunsObject = engine::findWithTag("GunContainer");
  selectItem(0);
  // Opening this page plays two sounds, as selectItem has already played the tab click.
  playSound("Common Button Sound");
  show(2, false);
  show(3, false);
  show(4, false);
}

void UIButtonSystem::setting() {
  playSound("Common Button Sound");
  show(7, true);
}

void UIButtonSystem::settingPannelOff() {
  playSound("Common Button Sound");
  show(7, false);
}

void UIButtonSystem::messageBox() {
  playSound("Common Button Sound");
  show(6, false);
}

void UIButtonSystem::TurnOffGoldmessageBox() {
  playSound("Common Button Sound");
  show(8, false);
}

void UIButtonSystem::showMessagebox() {
  playSound("Show Message Box");
  show(6, true);
}

void UIButtonSystem::showGoldMessagebox() {
  playSound("Show Message Box");
  show(8, true);
}

void UIButtonSystem::selectItem(int item) {
  // Keeps the index inside kTabHighlightX, whose seven entries are 0..6.
  if (item < 0 || item > 6) return;
  moveHighlight(kTabHighlightX[item]);
  // Visits all seven so that the previous choice is cleared without being remembered:
  // selectItem(2) puts the highlight at -2051, turns child 2 on and turns 0, 1 and 3 to 6 off.
  for (size_t i = 0; i < 7; ++i) {
    const bool selected = static_cast<int>(i) == item;
    if (engine::SceneObject* card = gunsObject ? gunsObject->child(i) : nullptr) enableDescription(*card, selected);
    if (engine::SceneObject* ammo = AmmoButton ? AmmoButton->child(i) : nullptr) ammo->setActive(selected);
  }
  playSound("Weapon Button Click");
  if (item == 0) engine::log::debug("case zero selected");
}

void UIButtonSystem::freeGold() {
  if (AdManager* ads = AdManager::Instance()) {
    // The display call goes first and the request for a further video second. No gold is added
    // here.
    ads->DiplayRewardVideo();
    ads->RequestRewardBasedVideo();
  }
}

void UIButtonSystem::FreeMachineGun() {
  if (AdManager* ads = AdManager::Instance()) {
    // Same order as in freeGold; only the display call differs, and that is what selects the gun
    // as the reward.
    ads->DisplayRewardedVideoForGunUnlock();
    ads->RequestRewardBasedVideo();
  }
}

void UIButtonSystem::quitGame() {
  playSound("Common Button Sound");
  engine::Runtime::current().service<engine::SceneManager>().loadScene("Main");
  if (AdManager* ads = AdManager::Instance()) ads->DisplayBannerAds();
  engine::log::debug("Application quit ho gai");
}
