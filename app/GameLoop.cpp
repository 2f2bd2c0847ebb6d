/*
 * Two ways of driving the engine frame by frame until it ends, both returning an exit status. The
 * headless one steps at a fixed 1/60 s as fast as it can and creates a window and renderer only if
 * a screenshot is asked for. The windowed one leaves the frame to WindowLoop::Step and only adds
 * the pacing and the wait while paused.
 */
#include "app/GameLoop.h"

#include <SDL.h>

#include <iostream>
#include <memory>

#include "app/WindowLoop.h"
#include "engine/Engine.h"
#include "engine/platform/System.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

bool WriteScreenshot(const eng::Renderer& renderer, const std::string& path) {
  if (renderer.SaveScreenshot(path)) return true;
  std::cerr << "runner: could not write the screenshot " << path << "\n";
  return false;
}

}  // namespace

int RunHeadless(eng::Engine& engine, const LoopOptions& o) {
  eng::SetHeadless(true);
  // Drawing costs time; a headless run only draws when a picture is wanted.
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::UiPass> ui;
  if (!o.screenshotPath.empty()) {
    try {
      eng::WindowOptions wo;
      wo.offscreen = true;
      window = std::make_unique<eng::Window>(wo);
      renderer = std::make_unique<eng::Renderer>();
      ui = std::make_unique<eng::UiPass>(*renderer);
    } catch (const std::exception& e) {
      std::cerr << "runner: cannot draw offscreen for the screenshot: " << e.what() << "\n";
      return 1;
    }
    // Gives input the size of the offscreen picture, so that pointer positions and drawing agree.
    engine.input.SetScreenSize(window->drawableSize().x, window->drawableSize().y);
  }
  // A negative frame count runs until something requests to quit.
  for (std::int64_t frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quitRequested();
       ++frame) {
    // With 300 frames this is frame 299, the one frame that is drawn.
    const bool last = o.frames >= 0 && frame + 1 == o.frames;
    engine.onRender =
        (renderer && last) ? std::function<void()>([&] { renderer->Render(engine); }) : nullptr;
    // Runs ahead of the engine's frame, so pointer events pushed here are waiting when it starts.
    if (o.beforeFrame) o.beforeFrame();
    engine.Frame(kHeadlessFrame);
    if (!engine.sceneError().empty()) {
      std::cerr << "runner: a scene could not be loaded: " << engine.sceneError() << "\n";
      return 1;
    }
  }
  // The callback refers to the local renderer, which is gone once this function returns.
  engine.onRender = nullptr;
  if (renderer && !WriteScreenshot(*renderer, o.screenshotPath)) return 1;
  return 0;
}

int RunWindowed(eng::Engine& engine, const LoopOptions& o) {
  std::unique_ptr<WindowLoop> loop;
  try {
    loop = std::make_unique<WindowLoop>(engine, o);
  } catch (const std::exception& e) {
    std::cerr << "runner: cannot open the game window: " << e.what() << "\n(try --headless)\n";
    return 1;
  }
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!loop->Step()) break;
    if (loop->paused()) {
      // Sleeps until an event comes or 100 ms pass. The null pointer leaves the event in the queue
      // for Step to read.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    // Keep to the game's frame rate when the display does not pace us.
    if (int fps = engine.time.targetFrameRate; fps > 0) {
      // At 60 fps the budget is 16.67 ms; a frame that took 5 ms is followed by a delay of 11 ms,
      // as the fraction is cut off.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
      double budget = 1.0 / fps;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  return loop->status();
}
