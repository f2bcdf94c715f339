/*
 * Wraps another input source and filters each frame it delivers, depending on whether an ad is
 * showing.
 */
#include "app/full_screen_ad_input.h"

#include "desktop/ui_drawer.h"
#include "engine/core/runtime.h"
#include "engine/fx/screen.h"
#include "engine/packages/ad_service.h"

namespace app {

void FullScreenAdInput::poll(engine::InputFrame& frame) {
  inner_->poll(frame);
  const bool down = (frame.mouseButtons & 1u) != 0;
  const bool pressed = down && !wasDown_;
  // Updated on every poll, ad or not, so a button already held when the ad appears does not count
  // as a press on it.
  wasDown_ = down;

  engine::Runtime* rt = engine::Runtime::currentOrNull();
  engine::AdService* ads = rt ? rt->findService<engine::AdService>() : nullptr;
  if (ads && ads->fullScreen().showing) {
    const engine::Rect close = desktop::adCloseButton(engine::screen().width, engine::screen().height);
    if (pressed && ads->fullScreen().secondsLeft <= 0 && close.contains(frame.mousePosition)) ads->closeFullScreen();
    const engine::Vec2 at = frame.mousePosition;
    frame = engine::InputFrame{};
    frame.mousePosition = at;
    holdPointer_ = down;
    return;
  }
  if (holdPointer_ && down) {
    // The frame carries the primary button twice, as a mouse bit and as a key; both must be
    // cleared.
    frame.mouseButtons &= ~1u;
    frame.keys.reset(static_cast<size_t>(engine::KeyCode::Mouse0));
    return;
  }
  holdPointer_ = false;
}

}  // namespace app
