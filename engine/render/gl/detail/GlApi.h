#pragma once
// The OpenGL entry points: libepoxy loads them on the desktop; in a browser
// they are WebGL 2, reached through Emscripten's OpenGL ES 3 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
