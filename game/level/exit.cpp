/*
 * Polls Escape, the code under which the device's back key arrives, and asks the device service to
 * quit.
 */
#include "game/level/exit.h"

#include "engine/core/builder.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/packages/device.h"

GW_DEFINE_TYPE(Exit) {}

void Exit::frame() {
  engine::Runtime& rt = engine::Runtime::current();
  if (rt.service<engine::Input>().keyDown(engine::KeyCode::Escape)) rt.service<engine::Device>().quitApplication();
}
