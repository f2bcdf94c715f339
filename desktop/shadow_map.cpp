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

void ShadowMap::begin(const engine::Vec3& sunDirection, const engine::Vec3& eye, const engine::Vec3& forward) {
  engine::Vec3 ahead{forward.x, 0, forward.z};
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) * kAhead : engine::Vec3{0, 0, 0};
  const engine::Vec3 centre = eye + ahead;
  const engine::Vec3 up = std::abs(sunDirection.y) > 0.99f ? engine::Vec3{0, 0, 1} : engine::Vec3{0, 1, 0};
  engine::Mat4 view = glm::lookAt(centre - sunDirection * kBack, centre, up);
  // Whole shadow-map pixels only: the square's centre is snapped to the pixel grid in the sun's view.
  const float pixel = 2 * kHalfSide / static_cast<float>(size_);
  const engine::Vec4 c = view * engine::Vec4(centre, 1);
  view = glm::translate(engine::Mat4(1.0f),
                        engine::Vec3(std::round(c.x / pixel) * pixel - c.x, std::round(c.y / pixel) * pixel - c.y, 0)) *
         view;
  const engine::Mat4 lightMatrix = glm::ortho(-kHalfSide, kHalfSide, -kHalfSide, kHalfSide, 0.0f, kDepth) * view;
  // From clip space (-1..1) to texture coordinates and depth (0..1).
  const engine::Mat4 bias =
      glm::translate(engine::Mat4(1.0f), engine::Vec3(0.5f)) * glm::scale(engine::Mat4(1.0f), engine::Vec3(0.5f));
  shadowMatrix_ = bias * lightMatrix;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Both sides of every caster, pushed back a little so that lit faces do not shadow themselves.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(program_);
  glUniformMatrix4fv(lightMatrixAt_, 1, GL_FALSE, glm::value_ptr(lightMatrix));
}

void ShadowMap::setCaster(const engine::Mat4& model) {
  glUniformMatrix4fv(modelAt_, 1, GL_FALSE, glm::value_ptr(model));
}

void ShadowMap::end() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::clear() {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowMatrix_ = engine::Mat4(1.0f);
}

}  // namespace desktop
