#pragma once
// A full-screen black image that fades in when the scene starts, and out on request. Opacity follows
// `curve` over time 0..1. Fading out loads nothing.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "engine/math/curve.h"

namespace engine {
class Image;
}

class SceneFader : public engine::Component {
 public:
  GW_REFLECT(SceneFader);

  engine::Ref<engine::Image> img;
  engine::Curve curve;

  void firstFrame() override;

  void FadeTo(std::string scene);

 private:
  void Show(float t);
  engine::Routine FadeIn();
  engine::Routine FadeOut();
};
