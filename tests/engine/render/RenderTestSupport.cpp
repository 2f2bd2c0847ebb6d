#include "tests/engine/render/RenderTestSupport.h"

#include <stdexcept>

namespace test {

Gpu& SharedGpu() {
  static Gpu gpu = [] {
    Gpu g;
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
    return g;
  }();
  return gpu;
}

void MaybeKeepFrame(const eng::RgbaImage& frame, const std::string& name) {
  if (const char* dir = std::getenv("RUNNER_SHOT_DIR"))
    eng::SavePng(std::string(dir) + "/" + name + ".png", frame);
}

}  // namespace test
