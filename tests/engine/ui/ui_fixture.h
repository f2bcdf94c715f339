#pragma once
// A small screen-space UI built in code, and a scripted pointer to press on it.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/fx/screen.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_types.h"
#include "support/engine_test.h"

namespace gwtest {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    engine::screen() = {1280, 720};
    engine::startUiServices(rt);
    pointer = &rt.service<engine::Input>().emplaceSource<engine::ScriptedInput>();
  }
  ~UiTest() override { engine::screen() = saved; }

  engine::SceneObject& canvas(const std::string& name, int sortingOrder = 0) {
    auto& o = engine::SceneObject::create(name);
    o.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return o;
  }
  // A widget at pixel rectangle (x, y, w, h) of its parent, bottom-left anchored, with an image.
  engine::SceneObject& widget(engine::SceneObject& parent, const std::string& name, float x, float y, float w,
                              float h) {
    auto& o = engine::SceneObject::create(name, &parent);
    auto& r = o.addComponent<engine::UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.anchoredPosition = {x, y};
    r.sizeDelta = {w, h};
    o.addComponent<engine::Image>();
    return o;
  }
  // Presses the mouse at `p` for one frame and releases it at `release` the next.
  void click(engine::Vec2 p) { click(p, p); }
  void click(engine::Vec2 p, engine::Vec2 release) {
    pointer->setMousePosition(p);
    pointer->setMouseButton(0, true);
    rt.frame(0.02f);
    pointer->setMousePosition(release);
    pointer->setMouseButton(0, false);
    rt.frame(0.02f);
  }

  engine::ScriptedInput* pointer = nullptr;
  engine::Screen saved = engine::screen();
};

}  // namespace gwtest
