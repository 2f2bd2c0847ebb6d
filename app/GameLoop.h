#pragma once
// The two ways the game's frames are driven: headless (fixed 1/60 s frames,
// no window, drawing only when a screenshot is asked for) and in a window
// (real time, pointer and touch input, pause when the app loses focus).

#include <cstdint>
#include <functional>
#include <string>

namespace eng {
class Engine;
}

struct LoopOptions {
  std::int64_t frames = -1;           ///< stop after this many frames (-1: until quit)
  std::string screenshotPath;         ///< PNG of the last frame ("" = none)
  std::function<void()> beforeFrame;  ///< runs before every frame (the bot's finger)
};

/// Returns the exit status.
int RunHeadless(eng::Engine& engine, const LoopOptions& options);
int RunWindowed(eng::Engine& engine, const LoopOptions& options);
