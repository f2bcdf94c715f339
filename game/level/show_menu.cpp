/*
 * Flips a flag on Escape and pushes it to the menu object each frame, so other code should change
 * `on`, as a direct setActive would be overwritten.
 */
#include "game/level/show_menu.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"

GW_DEFINE_TYPE(ShowMenu) {
  t.field("Menu", &ShowMenu::Menu);
  t.field("on", &ShowMenu::on);
}

void ShowMenu::frame() {
  if (engine::Runtime::current().service<engine::Input>().keyDown(engine::KeyCode::Escape)) on = !on;
  if (Menu) Menu->setActive(on);
}
