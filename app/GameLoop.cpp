#include "app/GameLoop.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlInput.h"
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
    engine.input.SetScreenSize(window->drawableSize().x, window->drawableSize().y);
  }
  for (std::int64_t frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quitRequested();
       ++frame) {
    const bool last = o.frames >= 0 && frame + 1 == o.frames;
    engine.onRender =
        (renderer && last) ? std::function<void()>([&] { renderer->Render(engine); }) : nullptr;
    if (o.beforeFrame) o.beforeFrame();
    engine.Frame(kHeadlessFrame);
    if (!engine.sceneError().empty()) {
      std::cerr << "runner: a scene could not be loaded: " << engine.sceneError() << "\n";
      return 1;
    }
  }
  engine.onRender = nullptr;
  if (renderer && !WriteScreenshot(*renderer, o.screenshotPath)) return 1;
  return 0;
}

int RunWindowed(eng::Engine& engine, const LoopOptions& o) {
  std::unique_ptr<eng::Window> window;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::UiPass> ui;
  try {
    window = std::make_unique<eng::Window>();
    renderer = std::make_unique<eng::Renderer>();
    ui = std::make_unique<eng::UiPass>(*renderer);
  } catch (const std::exception& e) {
    std::cerr << "runner: cannot open the game window: " << e.what() << "\n(try --headless)\n";
    return 1;
  }
  eng::SyncScreenSize(engine.input, window->sdl());
  engine.onRender = [&] { renderer->Render(engine); };

  bool paused = false;
  auto setPaused = [&](bool on) {
    if (on == paused) return;
    paused = on;
    engine.ApplicationPause(on);  // flushes pending saves; game time simply stops
  };

  Uint64 last = SDL_GetPerformanceCounter();
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  for (std::int64_t frame = 0; (o.frames < 0 || frame < o.frames) && !engine.quitRequested();) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
          engine.RequestQuit();
          break;
        case SDL_APP_WILLENTERBACKGROUND:
          setPaused(true);
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          setPaused(false);
          break;
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE) engine.RequestQuit();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
              e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            setPaused(true);
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED)
            setPaused(false);
          break;
        default:
          break;
      }
      // The window takes F11 and its own size changes; input sees every event
      // too, so a resize also reaches the screen size the renderer draws at.
      window->HandleEvent(e);
      eng::FeedSdlEvent(e, engine.input, window->sdl());
    }
    if (engine.quitRequested()) break;
    if (paused) {
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();  // the time away does not count as a frame
      continue;
    }

    Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
    last = now;
    if (o.beforeFrame) o.beforeFrame();
    engine.Frame(dt);
    ++frame;
    if (!engine.sceneError().empty()) {
      // A broken level is a broken build: say so in the window, not only on stderr.
      const std::string text = "A scene could not be loaded:\n\n" + engine.sceneError();
      std::cerr << "runner: a scene could not be loaded: " << engine.sceneError() << "\n";
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Runner", text.c_str(), window->sdl());
      engine.onRender = nullptr;
      eng::haptics::Close();
      return 1;
    }
    if (!o.screenshotPath.empty() && o.frames >= 0 && frame == o.frames)
      WriteScreenshot(*renderer, o.screenshotPath);
    window->Swap();

    // Keep to the game's frame rate when the display does not pace us.
    if (int fps = engine.time.targetFrameRate; fps > 0) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
      double budget = 1.0 / fps;
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
  engine.onRender = nullptr;
  eng::haptics::Close();
  return 0;
}
