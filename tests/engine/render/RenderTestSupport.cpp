#include "tests/engine/render/RenderTestSupport.h"

#include <stdexcept>

namespace test {

Gpu& SharedGpu() {
  // Never torn down: the GL driver stays loaded until the process ends, so
  // the leak checker can tell its own allocations (suppressed below) apart.
  static Gpu& gpu = *[] {
    auto* made = new Gpu;
    Gpu& g = *made;
    try {
      eng::WindowOptions o;
      o.offscreen = true;
      g.window = std::make_unique<eng::Window>(o);
      g.renderer = std::make_unique<eng::Renderer>();
    } catch (const std::exception& e) {
      g.error = e.what();
      g.renderer.reset();
      g.window.reset();
    }
    return made;
  }();
  return gpu;
}

void MaybeKeepFrame(const eng::RgbaImage& frame, const std::string& name) {
  if (const char* dir = std::getenv("RUNNER_SHOT_DIR"))
    eng::SavePng(std::string(dir) + "/" + name + ".png", frame);
}

}  // namespace test

// Mesa's software driver and the EGL loader keep a few allocations for the
// life of the process; they are not the engine's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\nleak:libgallium\nleak:libglapi."
         "so\n";
}
