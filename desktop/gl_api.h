#pragma once
// The OpenGL 3.3 core functions, loaded by glad. Included only by the desktop's own .cpp files.
#include <glad/gl.h>
