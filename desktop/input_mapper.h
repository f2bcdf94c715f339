#pragma once
// The desktop's input source: SDL keyboard, mouse, touch and game-controller events gathered between
// two frames and handed to the engine's input service as one frame of device state, with each bound
// action raising the controller signal and key the game reads (see bindings.h).
#include <array>
#include <memory>

#include "desktop/bindings.h"
#include "engine/input/input_source.h"

union SDL_Event;

namespace desktop {

class InputMapper : public engine::InputSource {
 public:
  explicit InputMapper(Bindings bindings = Bindings::defaults());
  ~InputMapper() override;

  void handle(const SDL_Event& event);
  void poll(engine::InputFrame& frame) override;

  // The window's drawable height, to turn SDL's y-down positions into the engine's y-up ones.
  void setScreenSize(int width, int height);
  // Rumbles the gamepad, if one is plugged in (the game's vibration).
  void rumble(int milliseconds);
  // The player's look settings: the mouse's motion times `sensitivity`; `invert` turns looking up and
  // down around (mouse and gamepad).
  void setLook(float sensitivity, bool invert) {
    lookScale_ = sensitivity;
    invertLook_ = invert;
  }
  // Forgets held keys and buttons (the window lost focus: releases would never arrive).
  void releaseAll();
  const Bindings& bindings() const { return bindings_; }
  // Rebinds from the project settings (see Bindings::apply); returns the problems found.
  std::vector<std::string> applySettings(const std::function<std::optional<std::string>(const std::string&)>& setting) {
    return bindings_.apply(setting);
  }

 private:
  struct Pad;
  float padValue(PadInput p) const;

  Bindings bindings_;
  engine::KeySet physical_;     // keys and mouse buttons held
  engine::Vec2 pointer_{0, 0};  // y up
  engine::Vec2 motion_{0, 0};   // since the last poll, y up
  float scroll_ = 0;
  std::vector<engine::Touch> touches_;
  std::unique_ptr<Pad> pad_;
  float lookScale_ = 1;
  bool invertLook_ = false;
  int width_ = 1280;
  int height_ = 720;
};

}  // namespace desktop
