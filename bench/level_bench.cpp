// Frame time of the renderer on the game's own first level: the real game
// boots (its assets, a fresh save folder), runs until level 1 is loaded and
// its start hint shows, then the frame is drawn again and again offscreen at
// 720x1280 (Mesa's software rasteriser where there is no GPU). glFinish is
// inside the timed loop, so the drawing itself counts, not just handing it
// over. The goal is under 8 ms a frame (the median of the repetitions).
// cpu_all_threads_ms adds up the work of every thread (the rasteriser's
// workers too): it moves less than the wall time when the machine is busy.
//
// Under callgrind (--instr-atstart=no) only the timed frames are counted.
//
// RUNNER_SHOT_DIR=dir leaves the drawn frame there as level_bench.png.

#include <benchmark/benchmark.h>
#include "bench/support/OffscreenWindow.h"
#include "bench/support/RenderCounters.h"

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define RUNNER_COUNT_ON() CALLGRIND_START_INSTRUMENTATION
#define RUNNER_COUNT_OFF()        \
  CALLGRIND_STOP_INSTRUMENTATION; \
  CALLGRIND_DUMP_STATS
#else
#define RUNNER_COUNT_ON()
#define RUNNER_COUNT_OFF()
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/RunnerApp.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/platform/System.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"
#include "services/PublisherKit.h"

namespace {

/// CPU seconds used by every thread of the process so far (the rasteriser's too).
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

bool LevelLoaded(const eng::Engine& engine) {
  for (const std::string& line : engine.trace.lines())
    if (line.find("\"OnLevelLoaded\"") != std::string::npos) return true;
  return false;
}

void BM_RenderLevel1(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::SetHeadless(true);
  eng::WindowOptions size;
  size.width = 720;
  size.height = 1280;
  const auto window = OpenOffscreenWindow(state, size);
  if (!window) return;
  const auto save = std::filesystem::temp_directory_path() / "runner-level-bench";
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  PublisherKit::Configure(AdsMode::Fill, save.string());
  {
    eng::EngineConfig cfg;
    cfg.assetsDir = std::string(RUNNER_SOURCE_DIR) + "/assets";
    cfg.buildScenes = ReadBuildList(cfg.assetsDir);
    cfg.saveDir = save.string();
    eng::Engine engine(cfg);
    engine.trace.SetCapture(true);
    engine.input.SetScreenSize(720, 1280);
    engine.Boot();
    int frames = 0;
    while (!LevelLoaded(engine) && frames < 600) {
      engine.Frame(1.0f / 60.0f);
      ++frames;
    }
    if (!LevelLoaded(engine)) {
      state.SkipWithError("level 1 did not load");
      return;
    }
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);  // the fader opens, the hint shows
    engine.trace.SetCapture(false);

    eng::Renderer renderer;
    eng::UiPass ui(renderer);
    renderer.Render(engine);  // builds the meshes and the font texture
    glFinish();
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
      RUNNER_COUNT_ON();
      renderer.Render(engine);
      glFinish();
      RUNNER_COUNT_OFF();
    }
    // The work of all threads a frame: steadier than the wall time on a busy machine.
    state.counters["cpu_all_threads_ms"] =
        (ProcessCpuSeconds() - cpu0) * 1e3 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    ReportRenderStats(state, renderer);
    if (const char* shots = std::getenv("RUNNER_SHOT_DIR"))
      renderer.SaveScreenshot(std::string(shots) + "/level_bench.png");
    engine.ApplicationQuit();
  }
  std::filesystem::remove_all(save);
}
BENCHMARK(BM_RenderLevel1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
