#pragma once
// One offscreen window and renderer shared by the drawing tests of a run.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace test {

struct Gpu {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  std::string error;
};

/// The shared window and renderer; made on first use. `error` says why not.
Gpu& SharedGpu();

/// When RUNNER_SHOT_DIR is set, drawing tests leave their frames there as PNGs.
void MaybeKeepFrame(const eng::RgbaImage& frame, const std::string& name);

}  // namespace test

#define REQUIRE_GPU()                                                          \
  do {                                                                         \
    if (!::test::SharedGpu().renderer)                                         \
      GTEST_SKIP() << "no OpenGL ES 3 context: " << ::test::SharedGpu().error; \
  } while (0)
