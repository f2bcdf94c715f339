/*
 * Gives the enums and structs of animation clips the text names by which reflection knows their
 * values and fields. The number beside each enum name is the value of its enumerator, which
 * follows from the declaration order in the header, so inserting or reordering enumerators there
 * without changing the numbers here would make a name select another value.
 */
#include "engine/animation/animation_clip.h"

#include "engine/core/builder.h"
#include "engine/core/template.h"

GW_ENUM_NAMES(engine::EventArgument, {{"none", 0}, {"int", 1}, {"float", 2}, {"string", 3}, {"object", 4}});
GW_ENUM_NAMES(engine::TrackProperty, {{"position", 0}, {"rotation", 1}, {"scale", 2}});

namespace engine {

GW_DEFINE_TYPE(AnimationEvent) {
  t.field("time", &AnimationEvent::time);
  t.field("method", &AnimationEvent::method);
  t.field("argument", &AnimationEvent::argument);
  t.field("intArg", &AnimationEvent::intArg);
  t.field("floatArg", &AnimationEvent::floatArg);
  t.field("stringArg", &AnimationEvent::stringArg);
  t.field("objectArg", &AnimationEvent::objectArg);
}

GW_DEFINE_TYPE(TransformTrack) {
  t.field("path", &TransformTrack::path);
  t.field("property", &TransformTrack::property);
  t.field("x", &TransformTrack::x);
  t.field("y", &TransformTrack::y);
  t.field("z", &TransformTrack::z);
}

GW_DEFINE_TYPE(AnimationClip) {
  t.field("length", &AnimationClip::length);
  t.field("loop", &AnimationClip::loop);
  t.field("events", &AnimationClip::events);
  t.field("tracks", &AnimationClip::tracks);
}

}  // namespace engine
