#pragma once
// OpenGL ES 3.0, the only graphics interface the engine draws with (desktop
// Mesa, phones and the browser's WebGL 2 all offer it).

#include <GLES3/gl3.h>
