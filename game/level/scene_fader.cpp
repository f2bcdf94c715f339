/*
 * Two routines, started by firstFrame and FadeTo, move a time value between 0 and 1 and pass it to
 * Show, which turns it into the image's alpha through the curve.
 */
#include "game/level/scene_fader.h"

#include "engine/core/builder.h"
#include "engine/core/clock.h"
#include "engine/ui/image.h"

GW_DEFINE_TYPE(SceneFader) {
  t.field("img", &SceneFader::img);
  t.field("curve", &SceneFader::curve);
  t.method("FadeTo", &SceneFader::FadeTo);
}

void SceneFader::firstFrame() { startRoutine(FadeIn()); }

void SceneFader::FadeTo(std::string /*scene*/) { startRoutine(FadeOut()); }

void SceneFader::Show(float t) {
  if (img) img->color = engine::Color{0, 0, 0, curve.evaluate(t)};
}

engine::Routine SceneFader::FadeIn() {
  float t = 1;
  while (t > 0) {
    t -= engine::deltaTime();
    // The step comes before the drawing, so the last value can pass the end: 0.01 less a 0.016 s
    // frame asks the curve for -0.006.
    Show(t);
    co_await engine::nextFrame();
  }
}

engine::Routine SceneFader::FadeOut() {
  float t = 0;
  while (t < 1) {
    t += engine::deltaTime();
    Show(t);
    co_await engine::nextFrame();
  }
}
