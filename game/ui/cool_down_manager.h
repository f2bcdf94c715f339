#pragma once
// A singleton kept across scene loads, without behaviour of its own: the first one made becomes the
// instance; a later one removes itself (its object is still kept across scenes).
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/statics.h"

class CoolDownManager : public engine::Component {
 public:
  GW_REFLECT(CoolDownManager);

  static inline engine::Static<engine::Ref<CoolDownManager>> instance{nullptr};

  void created() override;
};
