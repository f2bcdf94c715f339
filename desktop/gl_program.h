#pragma once
// OpenGL helpers of the desktop's drawing. Shader programs are written once for both graphics APIs the window can open:
// the sources keep to GLSL ES 3.00, which GLSL 3.30 also reads, and get the version line (and, on OpenGL ES, the
// default precisions) of the context put before them, then the given #defines.
#include <string>

#include "desktop/gl_api.h"

namespace desktop {

// The program, or 0 with `error` saying which stage failed and the compiler's log.
GLuint linkProgram(bool gles, const std::string& defines, const char* vertex, const char* fragment, std::string& error);

// Takes every pending OpenGL error; the first of a run for each `where` goes to the error log (so that
// a call the context does not offer shows, once). Errors of the code `expected` are taken silently.
// True when there was one that was not expected.
bool reportGlErrors(const char* where, GLenum expected = GL_NO_ERROR);

}  // namespace desktop
