#pragma once
// One offscreen window and renderer shared by the drawing tests of a run.

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"

namespace test {

struct Gpu {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::UiPass> ui;  ///< draws the interface with `renderer`
  std::string error;
};

/// The shared window and renderer; made on first use. `error` says why not.
Gpu& SharedGpu();

/// When RUNNER_SHOT_DIR is set, drawing tests leave their frames there as PNGs.
void MaybeKeepFrame(const eng::RgbaImage& frame, const std::string& name);

/// Draws the engine's frame with the shared renderer and reads it back
/// (kept as `keep`.png when RUNNER_SHOT_DIR is set).
eng::RgbaImage DrawFrame(eng::Engine& engine, const std::string& keep);

/// The colour (0..1) of a pixel counted from the bottom left, as the screen counts.
glm::vec3 PixelFromBottom(const eng::RgbaImage& img, int x, int yFromBottom);

}  // namespace test

#define REQUIRE_GPU()                                                          \
  do {                                                                         \
    if (!::test::SharedGpu().renderer)                                         \
      GTEST_SKIP() << "no OpenGL ES 3 context: " << ::test::SharedGpu().error; \
  } while (0)
