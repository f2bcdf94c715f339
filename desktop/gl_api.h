#pragma once
// The OpenGL 3.3 core functions, loaded by glad (on an OpenGL ES 3.0 context too: the drawing code uses
// only what both have). Included only by the desktop's own .cpp files.
#include <glad/gl.h>
