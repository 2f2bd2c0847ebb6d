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
      g.ui = std::make_unique<eng::UiPass>(*g.renderer);
    } catch (const std::exception& e) {
      g.error = e.what();
      g.ui.reset();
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

eng::RgbaImage DrawFrame(eng::Engine& engine, const std::string& keep) {
  eng::Renderer& r = *SharedGpu().renderer;
  r.Render(engine);
  eng::RgbaImage img = r.ReadPixels();
  MaybeKeepFrame(img, keep);
  return img;
}

glm::vec3 PixelFromBottom(const eng::RgbaImage& img, int x, int yFromBottom) {
  glm::u8vec4 p = img.At(x, img.height - 1 - yFromBottom);
  return glm::vec3(p.x, p.y, p.z) / 255.0f;
}

}  // namespace test

// Mesa's software driver and the EGL loader keep a few allocations for the
// life of the process; they are not the engine's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libEGL_mesa.so\nleak:libLLVM\nleak:libgallium\nleak:libglapi."
         "so\n";
}
