/*
 * Drives the engine in a window, one frame for each Step call, until Step returns false. A step
 * first handles the waiting events, then measures the time since the last frame, runs the engine,
 * which draws through the onRender hook, and swaps the window. While paused it only handles
 * events. The end is final: later calls return false and the status stays.
 */
#include "app/WindowLoop.h"

#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"

WindowLoop::WindowLoop(eng::Engine& engine, LoopOptions options)
    : engine_(engine), options_(std::move(options)) {
  window_ = std::make_unique<eng::Window>();
  renderer_ = std::make_unique<eng::Renderer>();
  ui_ = std::make_unique<eng::UiPass>(*renderer_);
  // Input needs the window's size before the first event, since no resize may ever arrive.
  eng::SyncScreenSize(engine_.input, window_->sdl());
  engine_.onRender = [this] { renderer_->Render(engine_); };
  last_ = SDL_GetPerformanceCounter();
}

WindowLoop::~WindowLoop() {
  // The hook captures `this` and the engine is only referenced, so it must not keep a call into a
  // destroyed loop.
  engine_.onRender = nullptr;
  eng::haptics::Close();
}

void WindowLoop::SetPaused(bool on) {
  // Minimizing can bring both a focus loss and a minimize event; the engine hears of the pause
  // once.
  if (on == paused_) return;
  paused_ = on;
  if (on) restartClock_ = true;
  engine_.ApplicationPause(on);  // flushes pending saves; game time simply stops
}

bool WindowLoop::End(int status) {
  ended_ = true;
  status_ = status;
  return false;
}

bool WindowLoop::Step() {
  if (ended_) return false;
  // With frames = 0 this ends before any frame runs; a negative limit never applies.
  if ((options_.frames >= 0 && frame_ >= options_.frames) || engine_.quitRequested()) return End(0);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine_.RequestQuit();
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
#ifndef __EMSCRIPTEN__
      case SDL_KEYDOWN:  // a page is left by the browser's own means
        if (e.key.keysym.sym == SDLK_ESCAPE) engine_.RequestQuit();
        break;
#endif
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          SetPaused(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED)
          SetPaused(false);
        break;
      default:
        break;
    }
    // The window takes F11 and its own size changes; input sees every event
    // too, so a resize also reaches the screen size the renderer draws at.
    window_->HandleEvent(e);
    eng::FeedSdlEvent(e, engine_.input, window_->sdl());
  }
  if (engine_.quitRequested()) return End(0);
  // Events were still read above, which is how a regained focus can end the pause; paused steps do
  // not count as frames.
  if (paused_) return true;

  const Uint64 now = SDL_GetPerformanceCounter();
  // Without this the first frame after a pause would get the whole time away as its dt.
  if (restartClock_) {
    last_ = now;
    restartClock_ = false;
  }
  const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
  const float dt = static_cast<float>(static_cast<double>(now - last_) / ticksPerSecond);
  last_ = now;
  if (options_.beforeFrame) options_.beforeFrame();
  engine_.Frame(dt);
  ++frame_;
  if (!engine_.sceneError().empty()) {
    // A broken level is a broken build: say so in the window, not only on stderr.
    const std::string text = "A scene could not be loaded:\n\n" + engine_.sceneError();
    std::cerr << "runner: a scene could not be loaded: " << engine_.sceneError() << "\n";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Runner", text.c_str(), window_->sdl());
    return End(1);
  }
  // frame_ is already raised, so with frames = 3 the picture is taken after the third frame. It
  // comes before Swap, after which the back buffer's content is no longer guaranteed. A failed
  // write leaves the status alone.
  if (!options_.screenshotPath.empty() && options_.frames >= 0 && frame_ == options_.frames &&
      !renderer_->SaveScreenshot(options_.screenshotPath))
    std::cerr << "runner: could not write the screenshot " << options_.screenshotPath << "\n";
  window_->Swap();
  return true;
}
