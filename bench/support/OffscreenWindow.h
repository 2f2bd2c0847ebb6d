#pragma once
// An offscreen window for the drawing benchmarks; without one (no GL driver) the
// benchmark is skipped with the reason.

#include <benchmark/benchmark.h>

#include <exception>
#include <memory>

#include "engine/platform/Window.h"

inline std::unique_ptr<eng::Window> OpenOffscreenWindow(benchmark::State& state,
                                                        eng::WindowOptions o = {}) {
  o.offscreen = true;
  try {
    return std::make_unique<eng::Window>(o);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return nullptr;
  }
}
