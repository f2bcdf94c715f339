#pragma once
// The desktop's simulated full-screen ad is modal, as an ad is on a phone: while it shows, the game
// gets no input at all (the pointer stays where it was), and a click on the ad's close button, once
// its countdown is over, takes the ad away. The button pressed for that click reaches the game only
// after it has been let go, so the click never lands on what lies under the ad.
#include <memory>

#include "engine/input/input_source.h"

namespace app {

class FullScreenAdInput : public engine::InputSource {
 public:
  explicit FullScreenAdInput(std::unique_ptr<engine::InputSource> inner) : inner_(std::move(inner)) {}

  void poll(engine::InputFrame& frame) override;

 private:
  std::unique_ptr<engine::InputSource> inner_;
  bool wasDown_ = false;
  bool holdPointer_ = false;  // the primary button went down on the ad and is not let go yet
};

}  // namespace app
