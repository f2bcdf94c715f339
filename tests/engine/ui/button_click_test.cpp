// A click that removes its own button (a menu button that leaves the scene at once) finishes safely.
#include <gtest/gtest.h>

#include "engine/core/builder.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer.h"
#include "support/engine_test.h"

namespace {

using engine::SceneObject;

struct Leaver : engine::Component {
  GW_REFLECT(Leaver);
  engine::Ref<SceneObject> doomed;
  void Leave() { engine::destroyImmediate(*doomed); }
};
GW_DEFINE_TYPE(Leaver) { t.method("Leave", &Leaver::Leave); }

class ButtonClick : public gwtest::EngineTest {};

TEST_F(ButtonClick, AClickThatDestroysItsButtonStopsTouchingIt) {
  auto& menu = SceneObject::create("Menu");
  auto& leaver = menu.addComponent<Leaver>();
  auto& buttonObject = SceneObject::create("Play");
  auto& button = buttonObject.addComponent<engine::Button>();
  leaver.doomed = &buttonObject;
  engine::PersistentCall call;
  call.component = &leaver;
  call.method = "Leave";
  button.onClick.calls.push_back(call);
  int listenerCalls = 0;
  button.onClick.add([&] { ++listenerCalls; });
  engine::Ref<SceneObject> ref(buttonObject);
  button.pointerClick(engine::PointerEvent{});
  EXPECT_FALSE(ref);
  EXPECT_EQ(listenerCalls, 1);  // listeners present at the click still hear it
}

}  // namespace
