#pragma once
// The game clock of one engine run.

#include <cstdint>

namespace eng {

struct Time {
  float deltaTime = 0;  ///< scaled seconds of this frame (the fixed step inside FixedUpdate)
  float unscaledDeltaTime = 0;   ///< real seconds of this frame
  float timeScale = 1;           ///< 0 pauses game time; set by the game (shop, slow motion)
  float fixedDeltaTime = 0.02f;  ///< seconds of one physics step
  float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame is cut to this
  double time = 0;                       ///< scaled seconds since the engine started
  double unscaledTime = 0;               ///< real seconds since the engine started
  double fixedTime = 0;                  ///< scaled seconds simulated by physics steps
  std::int64_t frameCount = 0;           ///< frames begun; the boot frame is 0
  int targetFrameRate = -1;  ///< frames per second the window loop aims at; -1 = as fast as vsync
  bool inFixedStep = false;
};

}  // namespace eng
