#pragma once
// The scene renderer's shader sources, in the GLSL that OpenGL ES 3.0 and OpenGL 3.3 share (see
// gl_program.h for the lines put before them).
namespace desktop::shaders {

// Shapes lit by the sun (in shadow where the shadow map says so), a sky-and-ground ambient and up to
// POINT_LIGHTS point lights, with a surface texture and distance fog in the horizon's colour. With MODEL
// defined (and MAX_JOINTS), for models: vertex colours, parts that shine by themselves, skinning and the
// dissolve.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, from the sun: the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The night sky (desktop/night_sky.h): the dome's gradient, the moon and its halo, the stars; their
// vertex shaders need kAtInfinity (uViewProjection and atInfinity(direction)) put before them.
extern const char* const kAtInfinity;
extern const char* const kSkyDomeVertex;
extern const char* const kSkyDomeFragment;
extern const char* const kMoonVertex;
extern const char* const kMoonFragment;
extern const char* const kStarVertex;
// Particles (and stars) as round points, ribbons as coloured triangles.
extern const char* const kPointVertex;
extern const char* const kPointFragment;
extern const char* const kRibbonVertex;
extern const char* const kRibbonFragment;

}  // namespace desktop::shaders
