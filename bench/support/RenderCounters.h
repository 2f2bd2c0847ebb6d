/*
 * Copies the renderer's current stats into named benchmark counters; each is assigned, not added
 * to, so a repeated call replaces the earlier figures.
 */
#pragma once
// The renderer's frame figures as benchmark counters.

#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"

inline void ReportRenderStats(benchmark::State& state, const eng::Renderer& renderer) {
  state.counters["renderers"] = renderer.stats().renderers;
  state.counters["drawn"] = renderer.stats().drawn;
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  state.counters["shadow_casters"] = renderer.stats().shadowCasters;
  state.counters["triangles"] = renderer.stats().triangles;
}
