#pragma once
// The game in a window, one frame at a time: the desktop loop calls Step()
// until it returns false, the browser calls it once per animation frame.
// Real time, pointer and touch input, pause while the app is in the
// background (game time stops, pending saves are written).

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/GameLoop.h"

namespace eng {
class Engine;
class Renderer;
class UiPass;
class Window;
}  // namespace eng

class WindowLoop {
 public:
  /// Opens the window and its renderer; throws std::runtime_error when it cannot.
  WindowLoop(eng::Engine& engine, LoopOptions options);
  WindowLoop(const WindowLoop&) = delete;
  WindowLoop& operator=(const WindowLoop&) = delete;
  ~WindowLoop();

  /// Handles the pending events and, unless paused, runs and shows one frame.
  /// False once the run is over (quit, the frames asked for, a broken scene):
  /// status() then holds the exit status.
  bool Step();
  int status() const { return status_; }

  void SetPaused(bool on);
  bool paused() const { return paused_; }
  eng::Window& window() { return *window_; }

 private:
  bool End(int status);

  eng::Engine& engine_;
  LoopOptions options_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<eng::UiPass> ui_;
  bool paused_ = false;
  bool restartClock_ = false;  // the time away does not count as a frame
  bool ended_ = false;
  int status_ = 0;
  std::int64_t frame_ = 0;
  Uint64 last_ = 0;
};
