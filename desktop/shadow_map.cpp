#include "desktop/shadow_map.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/gl_program.h"
#include "desktop/scene_shaders.h"

namespace desktop {
namespace {
// Half the side of the shadowed square, in world units, and how far ahead of the viewer its centre is.
constexpr float kHalfSide = 24;
constexpr float kAhead = 14;
// How far back along the sunlight the sun's view starts, and how deep it reaches.
constexpr float kBack = 60;
constexpr float kDepth = 140;
// Past this many casters (now and before) the map is drawn again whole rather than compared.
constexpr size_t kMostCompared = 512;
}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::create(bool gles, int size, std::string& error) {
  std::unique_ptr<ShadowMap> m(new ShadowMap);
  m->size_ = size;
  m->program_ = linkProgram(gles, "", shaders::kDepthVertex, shaders::kDepthFragment, error);
  if (!m->program_) return nullptr;
  m->lightMatrixAt_ = glGetUniformLocation(m->program_, "uLightMatrix");
  m->modelAt_ = glGetUniformLocation(m->program_, "uModel");

  glGenTextures(1, &m->texture_);
  glBindTexture(GL_TEXTURE_2D, m->texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenFramebuffers(1, &m->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, m->framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m->texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map's depth target is incomplete (status " + std::to_string(status) + ")";
    return nullptr;
  }
  m->clear();
  return m;
}

ShadowMap::~ShadowMap() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  if (program_) glDeleteProgram(program_);
}

int ShadowMap::draw(const engine::Vec3& sunDirection, const engine::Vec3& eye, const engine::Vec3& forward,
                    const std::vector<ShadowCaster>& casters) {
  engine::Vec3 ahead{forward.x, 0, forward.z};
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) * kAhead : engine::Vec3{0, 0, 0};
  const engine::Vec3 up = std::abs(sunDirection.y) > 0.99f ? engine::Vec3{0, 0, 1} : engine::Vec3{0, 1, 0};
  // The sun's turn alone, then its position: behind the square's centre, snapped to whole map pixels
  // across the sunlight (so that edges do not crawl) and along it (so that a centre moved less than a
  // pixel leaves the view exactly as it was).
  const engine::Mat4 turn = glm::lookAt(engine::Vec3(0), sunDirection, up);
  const float pixel = 2 * kHalfSide / static_cast<float>(size_);
  const engine::Vec3 c = engine::Vec3(turn * engine::Vec4(eye + ahead, 1));
  const engine::Vec3 snapped = glm::round(c / pixel) * pixel;
  const engine::Mat4 view = glm::translate(engine::Mat4(1.0f), -(snapped + engine::Vec3(0, 0, kBack))) * turn;
  const engine::Mat4 lightMatrix = glm::ortho(-kHalfSide, kHalfSide, -kHalfSide, kHalfSide, 0.0f, kDepth) * view;
  // From clip space (-1..1) to texture coordinates and depth (0..1).
  const engine::Mat4 bias =
      glm::translate(engine::Mat4(1.0f), engine::Vec3(0.5f)) * glm::scale(engine::Mat4(1.0f), engine::Vec3(0.5f));
  shadowMatrix_ = bias * lightMatrix;

  // Only what lies in the sun's view box casts into the map.
  inView_.clear();
  for (const ShadowCaster& caster : casters) {
    const engine::Vec3 p = engine::Vec3(view * caster.model[3]);
    const float r = caster.radius;
    if (std::abs(p.x) <= kHalfSide + r && std::abs(p.y) <= kHalfSide + r && p.z <= r && p.z >= -kDepth - r)
      inView_.push_back(caster);
  }
  // Where a caster lies in the map, in map pixels, with a margin for the filtered lookup.
  auto bounds = [&](const ShadowCaster& k) {
    const engine::Vec3 p = engine::Vec3(view * k.model[3]);
    const float r = k.radius + 2 * pixel;
    return glm::vec4(p.x - r + kHalfSide, p.y - r + kHalfSide, p.x + r + kHalfSide, p.y + r + kHalfSide) / pixel;
  };
  // With the same view, only what changed is drawn again: the casters that moved, came or went, in the
  // rectangle of the map they covered before and cover now, and whatever else overlaps it.
  const auto side = static_cast<float>(size_);
  glm::vec4 dirty(side, side, 0, 0);
  bool whole = lightMatrix != drawnMatrix_ || inView_.size() + drawn_.size() > kMostCompared;
  if (!whole) {
    auto grow = [&](const ShadowCaster& k) {
      const glm::vec4 b = bounds(k);
      dirty = glm::vec4(glm::min(glm::vec2(dirty), glm::vec2(b)),
                        glm::max(glm::vec2(dirty.z, dirty.w), glm::vec2(b.z, b.w)));
    };
    kept_.assign(drawn_.size(), false);
    for (const ShadowCaster& k : inView_) {
      size_t i = 0;
      while (i < drawn_.size() && (kept_[i] || !(drawn_[i] == k))) ++i;
      if (i < drawn_.size()) {
        kept_[i] = true;
      } else {
        grow(k);
      }
    }
    for (size_t i = 0; i < drawn_.size(); ++i) {
      if (!kept_[i]) grow(drawn_[i]);
    }
    dirty = glm::clamp(dirty, glm::vec4(0), glm::vec4(side));
    if (dirty.x >= dirty.z || dirty.y >= dirty.w) return 0;
    whole = (dirty.z - dirty.x) * (dirty.w - dirty.y) > side * side / 2;
  }
  drawnMatrix_ = lightMatrix;
  drawn_.swap(inView_);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  if (!whole) {
    const auto x = static_cast<GLint>(std::floor(dirty.x)), y = static_cast<GLint>(std::floor(dirty.y));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, static_cast<GLsizei>(std::ceil(dirty.z)) - x, static_cast<GLsizei>(std::ceil(dirty.w)) - y);
  }
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Both sides of every caster, pushed back a little so that lit faces do not shadow themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program_);
  glUniformMatrix4fv(lightMatrixAt_, 1, GL_FALSE, glm::value_ptr(lightMatrix));
  int drawn = 0;
  for (const ShadowCaster& caster : drawn_) {
    const glm::vec4 b = bounds(caster);
    if (!whole && (b.z <= dirty.x || b.x >= dirty.z || b.w <= dirty.y || b.y >= dirty.w)) continue;
    glUniformMatrix4fv(modelAt_, 1, GL_FALSE, glm::value_ptr(caster.model));
    glBindVertexArray(caster.vao);
    glDrawElements(GL_TRIANGLES, caster.count, GL_UNSIGNED_INT, nullptr);
    ++drawn;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return drawn;
}

void ShadowMap::clear() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowMatrix_ = engine::Mat4(1.0f);
  drawnMatrix_ = engine::Mat4(0.0f);
  drawn_.clear();
}

}  // namespace desktop
