/*
 * Draws a night sky from a gradient dome, a moon and a fixed set of stars. create() links the
 * three programs and fills the dome's and stars' buffers once; draw() then sets a few uniforms and
 * issues the draw calls, dome first, since the moon and stars are blended onto it. All of this,
 * including destruction, needs the OpenGL context to be current.
 */
#include "desktop/night_sky.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <vector>

#include "desktop/gl_program.h"
#include "desktop/scene_shaders.h"
#include "engine/render/draw_list.h"

namespace desktop {
namespace {

// Rings of the dome by elevation, in degrees: close together near the horizon, where the gradient
// changes fastest, with the step down to the ground's darker haze just under it.
constexpr float kRings[] = {-90, -20, -0.2f, 0, 0.4f, 1, 2, 3.5f, 5.5f, 8, 11, 15, 20, 26, 32, 38.7f, 50, 65, 90};
// Steps around the horizon, 360 / 32 = 11.25 degrees each.
constexpr int kSlices = 32;
// Stars over the whole sphere (about half above the horizon), each a point of up to 0.8 of a
// 1/220-radian cell across.
constexpr int kStars = 1600;
constexpr float kStarSize = 0.8f / 220;

// One vertex of the star buffer, laid out as the attributes 0, 1 and 2 that create() declares.
struct Star {
  float direction[3];
  float color[4];
  float size;
};
// 3 + 4 + 1 floats without padding, 32 bytes, so the array can be uploaded as it is.
static_assert(sizeof(Star) == 8 * sizeof(float));

// The same sky every run: a small generator of its own, uniform in [0, 1).
struct Sequence {
  uint32_t state = 0x9E3779B9u;
  float next() {
    // Unsigned arithmetic wraps at 2^32, which this generator relies on.
    state = state * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, and divides by 2^24. The largest
    // result is (2^24 - 1) / 2^24, so 1 is never reached.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
};

std::vector<Star> makeStars() {
  std::vector<Star> stars;
  Sequence r;
  for (int i = 0; i < kStars; ++i) {
    // A height chosen evenly in -1..1 together with an even angle spreads the stars evenly over
    // the sphere; an even elevation angle would crowd them at the poles. The calls to next()
    // follow a fixed order, and changing it changes the whole sky.
    const float y = 2 * r.next() - 1, a = 2 * std::numbers::pi_v<float> * r.next();
    // The radius of the circle at that height, which makes the direction unit length: y = 0.6
    // gives 0.8.
    const float across = std::sqrt(std::max(0.0f, 1 - y * y));
    // Brightness lies above 0 and reaches 1, as next() can return 0 but not 1. Sizes run from 0.6
    // to 1 times kStarSize.
    const float brightness = 1 - r.next(), size = kStarSize * (0.6f + 0.4f * r.next());
    stars.push_back({{across * std::cos(a), y, across * std::sin(a)}, {0.75f, 0.8f, 1, brightness}, size});
  }
  return stars;
}

}  // namespace

// Returns null with `error` set when a program fails to link; the programs linked before it are
// released by the destructor.
std::unique_ptr<NightSky> NightSky::create(bool gles, std::string& error) {
  std::unique_ptr<NightSky> s(new NightSky);
  s->dome_ = linkProgram(gles, shaders::kAtInfinity, shaders::kSkyDomeVertex, shaders::kSkyDomeFragment, error);
  if (!s->dome_) return nullptr;
  s->moon_ = linkProgram(gles, shaders::kAtInfinity, shaders::kMoonVertex, shaders::kMoonFragment, error);
  if (!s->moon_) return nullptr;
  s->stars_ = linkProgram(gles, shaders::kAtInfinity, shaders::kStarVertex, shaders::kPointFragment, error);
  if (!s->stars_) return nullptr;
  s->domeViewProjection_ = glGetUniformLocation(s->dome_, "uViewProjection");
  s->domeHorizon_ = glGetUniformLocation(s->dome_, "uHorizon");
  s->moonViewProjection_ = glGetUniformLocation(s->moon_, "uViewProjection");
  s->moonDirection_ = glGetUniformLocation(s->moon_, "uMoonDirection");
  s->moonColor_ = glGetUniformLocation(s->moon_, "uMoonColor");
  s->starViewProjection_ = glGetUniformLocation(s->stars_, "uViewProjection");
  s->starPixels_ = glGetUniformLocation(s->stars_, "uPixelsPerRadian");

  // The dome: a direction per vertex.
  std::vector<float> directions;
  std::vector<uint32_t> indices;
  constexpr float kDegree = std::numbers::pi_v<float> / 180;
  for (float elevation : kRings) {
    // Runs to kSlices inclusive: each ring has 33 vertices, the last in the same direction as the
    // first, which closes the circle.
    for (int i = 0; i <= kSlices; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSlices;
      const float c = std::cos(elevation * kDegree);
      // A unit vector with y up: elevation 90 gives (0, 1, 0), apart from rounding.
      directions.insert(directions.end(), {c * std::cos(a), std::sin(elevation * kDegree), c * std::sin(a)});
    }
  }
  constexpr auto kRow = static_cast<uint32_t>(kSlices + 1);
  // Joins each ring to the next one, so it stops before the last: 19 rings make 18 bands of 32
  // squares, 3456 indices.
  for (uint32_t ring = 0; ring + 1 < std::size(kRings); ++ring) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(kSlices); ++i) {
      // The square's corners: a and b on this ring, c and d above them on the next. For ring 1 and
      // i = 0 they are 33, 34, 66 and 67.
      const uint32_t a = ring * kRow + i, b = a + 1, c = a + kRow, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  }
  s->domeCount_ = static_cast<GLsizei>(indices.size());
  glGenVertexArrays(1, &s->domeVao_);
  glGenBuffers(1, &s->domeVbo_);
  glGenBuffers(1, &s->domeEbo_);
  glBindVertexArray(s->domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, s->domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(float)), directions.data(),
               GL_STATIC_DRAW);
  // Bound while the dome's vertex array is, which remembers it for glDrawElements.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->domeEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

  const std::vector<Star> stars = makeStars();
  s->starCount_ = static_cast<GLsizei>(stars.size());
  glGenVertexArrays(1, &s->starVao_);
  glGenBuffers(1, &s->starVbo_);
  glBindVertexArray(s->starVao_);
  glBindBuffer(GL_ARRAY_BUFFER, s->starVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stars.size() * sizeof(Star)), stars.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Star), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Star), reinterpret_cast<const void*>(offsetof(Star, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Star), reinterpret_cast<const void*>(offsetof(Star, size)));
  glGenVertexArrays(1, &s->moonVao_);  // the moon's square has no vertex data, but a bound array is needed
  glBindVertexArray(0);
  return s;
}

// Handles that are 0 are skipped, so this also works on an object that create() gave up half way.
NightSky::~NightSky() {
  for (GLuint vao : {domeVao_, starVao_, moonVao_}) {
    if (vao) glDeleteVertexArrays(1, &vao);
  }
  for (GLuint buffer : {domeVbo_, domeEbo_, starVbo_}) {
    if (buffer) glDeleteBuffers(1, &buffer);
  }
  for (GLuint p : {dome_, moon_, stars_}) {
    if (p) glDeleteProgram(p);
  }
}

// Expects to be called with depth writing and face culling on, as it leaves both on, and leaves
// blending off whatever it was before. The return value is the number of draw calls made.
int NightSky::draw(const engine::CameraView& cam, int height, const engine::Vec3& moonDirection,
                   const engine::Vec3& moonColor) {
  const float* viewProjection = glm::value_ptr(cam.viewProjection);
  // The sky must not write depth, or it could hide things drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from inside
  glUseProgram(dome_);
  glUniformMatrix4fv(domeViewProjection_, 1, GL_FALSE, viewProjection);
  glUniform3f(domeHorizon_, cam.background.r, cam.background.g, cam.background.b);
  glBindVertexArray(domeVao_);
  glDrawElements(GL_TRIANGLES, domeCount_, GL_UNSIGNED_INT, nullptr);

  // The moon's light adds to the sky; the stars are blended over both.
  glEnable(GL_BLEND);
  // Plain addition, so black parts of the moon's square leave the dome unchanged.
  glBlendFunc(GL_ONE, GL_ONE);
  glUseProgram(moon_);
  glUniformMatrix4fv(moonViewProjection_, 1, GL_FALSE, viewProjection);
  glUniform3fv(moonDirection_, 1, glm::value_ptr(moonDirection));
  glUniform3fv(moonColor_, 1, glm::value_ptr(moonColor));
  glBindVertexArray(moonVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

  // Ordinary alpha blending: the alpha in a star's color is its brightness.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(stars_);
  glUniformMatrix4fv(starViewProjection_, 1, GL_FALSE, viewProjection);
  // The field of view is in degrees and is taken across the height.
  const float fovRadians = cam.fieldOfView * std::numbers::pi_v<float> / 180;
  // Pixels per radian at the middle of the picture: for a height of 720 and 60 degrees it is 720 /
  // (2 * 0.577), about 624. It keeps the stars' angular size the same at other resolutions and
  // zooms.
  glUniform1f(starPixels_, static_cast<float>(height) / (2 * std::tan(fovRadians / 2)));
  glBindVertexArray(starVao_);
  glDrawArrays(GL_POINTS, 0, starCount_);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  return 3;
}

}  // namespace desktop
