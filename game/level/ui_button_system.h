#pragma once
// The main menu's buttons. The menu is the canvas "Canvas", whose children are its pages and boxes:
//   2 main page, 3 store page, 4 a page hidden whenever another page opens, 5 weapon page,
//   6 not-enough-coins box, 7 settings panel, 8 not-enough-gold box.
// Opening a page plays "Common Button Sound". The weapon page has seven gun tabs, by item number
// 0 pistol, 1 machine gun, 2 assault rifle, 3 shotgun, 4 sniper rifle, 5 sub-machine gun,
// 6 missile launcher: selecting one moves the tab highlight there, shows that gun's description
// (its display on the "GunContainer" child enabled, the others disabled) and its card (the AmmoButton
// child active, the others inactive), and plays "Weapon Button Click".
// Every frame it removes the ad manager's banner ad (none stays over the menu) and shows the free-gun
// button and the promotional banner, and lets the free-gold button be pressed, exactly while a
// rewarded video is ready; their videos' rewards come through the ad manager.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"

namespace engine {
class SceneObject;
}

class UIButtonSystem : public engine::Component {
 public:
  GW_REFLECT(UIButtonSystem);

  // Anchored x of the tab highlight when the weapon page opens, and on each of the seven tabs.
  static constexpr float kPageOpenHighlightX = 229;
  static constexpr float kTabHighlightX[7] = {-2961, -2505, -2051, -1595, -1140, -685, -231};

  engine::Ref<engine::SceneObject> gunsObject;  // tagged "GunContainer", found when the weapon page opens
  engine::Ref<engine::SceneObject> button;      // "Canvas", found on the first frame
  engine::Ref<engine::SceneObject> AmmoButton;  // scene data: the seven gun cards
  engine::Ref<engine::SceneObject> freeGoldButton, freeGunbutton, banner;  // found on the first frame

  void firstFrame() override;
  void frame() override;

  void MainMenu();
  void store();
  void weaponPannel();
  void setting();
  void settingPannelOff();
  void showMessagebox();
  void messageBox();
  void showGoldMessagebox();
  void TurnOffGoldmessageBox();
  // A tab of the weapon page; any other number does nothing.
  void selectItem(int item);
  // Rewarded videos: gold, or the free machine gun.
  void freeGold();
  void FreeMachineGun();
  // Back to the title screen "Main" with the banner ad (the application keeps running).
  void quitGame();

 private:
  void show(int child, bool active);
};
