/*
 * Builds shader programs from source text and drains OpenGL's error queue. linkProgram() puts the
 * same header before both stages, compiles them and links them, deleting what it had created when
 * a step fails. Its callers need a current context.
 */
#include "desktop/gl_program.h"

#include <cstdio>
#include <set>

#include "engine/core/log.h"

namespace desktop {
namespace {

// The version line must come first in a shader, so the defines follow it.
std::string header(bool gles, const std::string& defines) {
  return std::string(gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                            "precision highp sampler2DShadow;\n"
                          : "#version 330 core\n") +
         defines;
}

// Returns 0 on failure, with the shader object already deleted, so the caller has nothing to
// release.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint linkProgram(bool gles, const std::string& defines, const char* vertex, const char* fragment,
                   std::string& error) {
  const std::string head = header(gles, defines);
  GLuint vs = compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    // The vertex stage has compiled by now and would leak if it were not deleted here.
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion here; OpenGL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader does not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

bool reportGlErrors(const char* where, GLenum expected) {
  // Remembers the places already logged for the whole run; it is shared by all callers.
  static std::set<std::string> reported;
  GLenum first = GL_NO_ERROR;
  // A lost context can report errors for ever: a handful is enough.
  GLenum e = glGetError();
  for (int i = 0; e != GL_NO_ERROR && i < 16; ++i, e = glGetError()) {
    // Keeps the first unexpected code but goes on reading, so that old errors aren't blamed on a
    // later call.
    if (first == GL_NO_ERROR && e != expected) first = e;
  }
  if (first == GL_NO_ERROR) return false;
  if (reported.insert(where).second) {
    char text[96];
    std::snprintf(text, sizeof text, "OpenGL error 0x%04x %s (reported once)", first, where);
    engine::log::error(text);
  }
  return true;
}

}  // namespace desktop
