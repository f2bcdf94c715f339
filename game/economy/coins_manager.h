#pragma once
// Debug buttons of the settings panel: add or remove currency, or wipe every stored value.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

class CoinsManager : public engine::Component {
 public:
  GW_REFLECT(CoinsManager);

  // 10 coins less when there is at least 1 coin (so 5 coins become -5); saved in every case.
  void DecreaseCoin();
  void IncreaseCoin();
  void ADDGold();
  // Both balances to 0, then every key of the preference store removed ("levelReached" included).
  void DeleteData();
};
