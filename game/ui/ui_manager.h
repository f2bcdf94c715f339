#pragma once
// The tab highlight of the weapon page and, during play, every gun's ammunition counter on the HUD.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UIManager : public engine::Component {
 public:
  GW_REFLECT(UIManager);

  // The live manager (the one created last); logs "uimanager is null" when there is none.
  static UIManager* Instance();
  static inline engine::Static<engine::Ref<UIManager>> _instance{nullptr};

  engine::Ref<engine::Image> selectionImage;
  engine::Ref<engine::Text> pistol, AssultRifile, MachineGun, shotGun, missile, sniper, subMachineGun;
  engine::Ref<engine::Text> TotalCoin;

  void created() override;
  void buttonSelection(float xPos);
  void bulletCount(int clip, int ammoReserve);
};
