// What is drawn joins the draw list when it becomes active and enabled, and leaves it when disabled,
// deactivated or destroyed.
#include <functional>
#include <string>

#include "engine/fx/light.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/renderer.h"
#include "engine/fx/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "render_fixture.h"

namespace {

using engine::DrawList;

// One row of the table at the end of the file. The test body is the same for each kind of
// component; what differs is how it is set up and how its presence shows in the list.
struct Drawable {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // characters that GoogleTest accepts there.
  std::string name;
  // Adds the component to toggle (to `o` or, for UI, to the root of a small tree under it).
  std::function<engine::Component&(engine::SceneObject& o, engine::Runtime& rt)> make;
  // Has to be false once the component is gone, so it counts exactly, allowing for what the
  // fixture already adds. Reading `cameras[0]` relies on the fixture's camera.
  std::function<bool(const DrawList&)> drawn;
};

using gwtest::RenderTest;

class RegistrationTest : public RenderTest, public ::testing::WithParamInterface<Drawable> {};

// Switches the component, then its object, off and on, with a new build after each step.
// Destroying comes last because nothing can be switched back on after it.
TEST_P(RegistrationTest, DrawnOnlyWhileActiveAndEnabled) {
  const Drawable& d = GetParam();
  engine::SceneObject& o = at("Drawn", {0, 0, 5});
  engine::Component& c = d.make(o, rt);
  // Without this first check, a component that was never drawn would pass every "not drawn" check
  // below.
  EXPECT_TRUE(d.drawn(build()));

  c.setEnabled(false);
  EXPECT_FALSE(d.drawn(build()));
  c.setEnabled(true);
  EXPECT_TRUE(d.drawn(build()));

  o.setActive(false);
  EXPECT_FALSE(d.drawn(build()));
  o.setActive(true);
  EXPECT_TRUE(d.drawn(build()));

  // A component destroyed while drawn is forgotten (a dangling one would be read by the build).
  rt.destroyImmediate(c);
  // `c` refers to a destroyed component by now, so only the draw list is asked.
  EXPECT_FALSE(d.drawn(build()));
}

INSTANTIATE_TEST_SUITE_P(
    Drawables, RegistrationTest,
    ::testing::Values(Drawable{
                          "Renderer",
                          [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                            return o.addComponent<engine::Renderer>();
                          },
                          [](const DrawList& l) { return l.meshes.size() == 1 && l.cameras[0].opaque.size() == 1; }},
                      Drawable{"PointLight",
                               [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                                 // The type is left at its default, which has to count as a point
                                 // light.
                                 return o.addComponent<engine::Light>();
                               },
                               [](const DrawList& l) { return l.pointLights.size() == 1; }},
                      Drawable{"Sun",
                               [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                                 auto& sun = o.addComponent<engine::Light>();
                                 sun.type = engine::LightType::Directional;
                                 return sun;
                               },
                               [](const DrawList& l) { return l.hasSun; }},
                      Drawable{"LineRenderer",
                               [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                                 auto& line = o.addComponent<engine::LineRenderer>();
                                 // Two points give one segment, hence the six ribbon entries
                                 // expected below.
                                 line.setPositions({{0, 0, 5}, {1, 0, 5}});
                                 return line;
                               },
                               [](const DrawList& l) { return l.cameras[0].ribbons.size() == 6; }},
                      Drawable{"TrailRenderer",
                               [](engine::SceneObject& o, engine::Runtime& rt) -> engine::Component& {
                                 auto& trail = o.addComponent<engine::TrailRenderer>();
                                 // A trail needs movement between frames: the first frame sees the
                                 // object at x = 0, the second at x = 1, giving one segment like
                                 // the line's. This setup runs once and the test runs no further
                                 // frames, so the same segment must return after each switch back
                                 // on.
                                 rt.frame(0.02f);
                                 o.transform().setPosition({1, 0, 5});
                                 rt.frame(0.02f);
                                 return trail;
                               },
                               [](const DrawList& l) { return l.cameras[0].ribbons.size() == 6; }},
                      Drawable{"Camera",
                               [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                                 return o.addComponent<engine::Camera>();
                               },
                               [](const DrawList& l) { return l.cameras.size() == 2; }},
                      Drawable{"Canvas",
                               [](engine::SceneObject& o, engine::Runtime&) -> engine::Component& {
                                 auto& canvas = o.addComponent<engine::Canvas>();
                                 // The canvas adds no item itself, so the image below it makes it
                                 // visible in the list. Only the canvas is switched or destroyed,
                                 // and the image must vanish with it.
                                 engine::SceneObject::create("Image", &o).addComponent<engine::Image>();
                                 return canvas;
                               },
                               [](const DrawList& l) { return l.ui.size() == 1; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
