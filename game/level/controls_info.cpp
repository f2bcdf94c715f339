/*
 * Flips between hiding and showing on Tab, with ShowHide as the only state.
 */
#include "game/level/controls_info.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

GW_DEFINE_TYPE(ControlsInfo) {
  t.field("Text01", &ControlsInfo::Text01);
  t.field("Text02", &ControlsInfo::Text02);
  t.field("ShowHide", &ControlsInfo::ShowHide);
}

void ControlsInfo::frame() {
  if (!engine::Runtime::current().service<engine::Input>().keyDown(engine::KeyCode::Tab)) return;
  // ShowHide is true while the texts are hidden; it starts false, so the first press takes the
  // hiding branch.
  if (!ShowHide) {
    ShowHide = true;
    if (Text01) Text01->setActive(false);
    if (Text02) engine::destroy(*Text02);
  } else {
    ShowHide = false;
    if (Text01) Text01->setActive(true);
    if (Text02) Text02->setActive(true);
  }
}
