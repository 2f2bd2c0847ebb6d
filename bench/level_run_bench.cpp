// Headless play of levels 1 to 3 with the recorded finger scripts: the time of
// a running frame (the goal is 1000 times real time, at most 16.7 us a frame)
// and the heap allocations of the running frames (the goal is none with the
// trace off; with the trace on only the trace's own lines).
//
// Each level is played twice with the same script, so the same frames: once
// with the trace kept, to find the frames in which the run is on (from the
// start of the run to the death or the finish gate), and once measured.
// Counters: us_per_running_frame (mean), worst_frame_us, allocs_per_frame
// (mean over the running frames) and frames_allocating (how many of them
// allocated at all).
//
// Under callgrind (--instr-atstart=no) only the measured running frames and
// the timed drawing are counted, so instruction counts compare across changes
// whatever the machine's load.
//
// BM_DrawLevel draws the same runs offscreen at 720x1280 (Mesa's software
// rasteriser where there is no GPU): every 20th running frame is drawn five
// times and its median kept; heaviest_frame_ms is the largest of those
// medians (the goal is at most 8 ms).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define RUNNER_COUNT_ON() CALLGRIND_START_INSTRUMENTATION
#define RUNNER_COUNT_OFF() CALLGRIND_STOP_INSTRUMENTATION
#else
#define RUNNER_COUNT_ON()
#define RUNNER_COUNT_OFF()
#endif

#include "app/RunnerApp.h"
#include "bench/support/AllocationCount.h"
#include "bench/support/OffscreenWindow.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/platform/System.h"
#include "engine/platform/Window.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiPass.h"
#include "persistence/SLS.h"
#include "services/PublisherKit.h"

namespace {

constexpr int kFrames = 1200;

std::string ScriptFor(int level) {
  return std::string(RUNNER_SOURCE_DIR) + "/tests/app/scripts/" +
         (level == 1 ? "level1-rage.txt" : "level1-straight.txt");
}

// One headless run of `level`; `frame(i)` is called around each frame.
class LevelRun {
 public:
  LevelRun(int level, bool keepTrace)
      : save_(std::filesystem::temp_directory_path() /
              ("runner-level-run-" + std::to_string(level))) {
    std::filesystem::remove_all(save_);
    std::filesystem::create_directories(save_);
    PublisherKit::Configure(AdsMode::Fill, save_.string());
    eng::EngineConfig cfg;
    cfg.assetsDir = std::string(RUNNER_SOURCE_DIR) + "/assets";
    cfg.buildScenes = ReadBuildList(cfg.assetsDir);
    cfg.saveDir = save_.string();
    engine_ = std::make_unique<eng::Engine>(cfg);
    engine_->trace.SetCapture(keepTrace);
    engine_->input.SetScript(eng::ReadInputScript(ScriptFor(level)));
    engine_->Boot();
    SLS::Data().Game.Level.SetValue(level);
  }
  ~LevelRun() {
    engine_.reset();
    std::filesystem::remove_all(save_);
  }
  eng::Engine& engine() { return *engine_; }

 private:
  std::filesystem::path save_;
  std::unique_ptr<eng::Engine> engine_;
};

struct Span {
  int first = -1, last = -1;  // frame numbers, inclusive
};

// The frames of the run: after StartRun, up to the death or the fight start.
Span RunningFrames(int level) {
  LevelRun probe(level, true);
  for (int i = 0; i < kFrames; ++i) probe.engine().Frame(1.0f / 60.0f);
  Span s;
  for (const std::string& line : probe.engine().trace.lines()) {
    auto at = [&](const char* name) { return line.find(name) != std::string::npos; };
    int frame = 0;
    if (std::sscanf(line.c_str(), "{\"frame\":%d", &frame) != 1) continue;
    if (s.first < 0 && at("\"StartRun\"")) s.first = frame + 1;
    if (s.first >= 0 && s.last < 0 && (at("\"Death\"") || at("\"OnStartFight\"")))
      s.last = frame - 1;
  }
  if (s.first >= 0 && s.last < 0) s.last = kFrames - 1;
  return s;
}

void BM_HeadlessLevel(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::SetHeadless(true);
  const int level = static_cast<int>(state.range(0));
  const bool trace = state.range(1) != 0;
  const Span span = RunningFrames(level);
  if (span.first < 0 || span.last <= span.first) {
    state.SkipWithError("the run did not start");
    return;
  }
  double totalUs = 0, worstUs = 0;
  std::int64_t allocs = 0, allocating = 0, frames = 0;
  for (auto _ : state) {
    LevelRun run(level, trace);
    eng::Engine& engine = run.engine();
    for (int i = 0; i < kFrames && engine.time.frameCount < span.last; ++i) {
      const bool running = engine.time.frameCount + 1 >= span.first;
      const std::int64_t a0 = bench::AllocationCount();
      if (running) RUNNER_COUNT_ON();
      const auto t0 = std::chrono::steady_clock::now();
      engine.Frame(1.0f / 60.0f);
      if (running) RUNNER_COUNT_OFF();
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      if (trace) engine.trace.ClearCaptured();
      if (!running) continue;
      const std::int64_t made = bench::AllocationCount() - a0;
      totalUs += us;
      worstUs = std::max(worstUs, us);
      allocs += made;
      allocating += made > 0 ? 1 : 0;
      ++frames;
    }
  }
  state.counters["running_frames"] =
      static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us_per_running_frame"] = totalUs / static_cast<double>(frames);
  state.counters["worst_frame_us"] = worstUs;
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["frames_allocating"] =
      static_cast<double>(allocating) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessLevel)
    ->ArgNames({"level", "trace"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_DrawLevel(benchmark::State& state) {
  eng::SetLogQuiet(true);
  eng::SetHeadless(true);
  const int level = static_cast<int>(state.range(0));
  eng::WindowOptions size;
  size.width = 720;
  size.height = 1280;
  const auto window = OpenOffscreenWindow(state, size);
  if (!window) return;
  const Span span = RunningFrames(level);
  if (span.first < 0 || span.last <= span.first) {
    state.SkipWithError("the run did not start");
    return;
  }
  double heaviest = 0;
  std::int64_t heaviestFrame = -1;
  for (auto _ : state) {
    LevelRun run(level, false);
    eng::Engine& engine = run.engine();
    engine.input.SetScreenSize(720, 1280);
    eng::Renderer renderer;
    eng::UiPass ui(renderer);
    while (engine.time.frameCount < span.last) {
      engine.Frame(1.0f / 60.0f);
      const std::int64_t f = engine.time.frameCount;
      if (f < span.first || (f - span.first) % 20 != 0) continue;
      renderer.Render(engine);  // meshes and textures made the first time are not timed
      glFinish();
      std::vector<double> ms;
      for (int rep = 0; rep < 5; ++rep) {
        RUNNER_COUNT_ON();
        const auto t0 = std::chrono::steady_clock::now();
        renderer.Render(engine);
        glFinish();
        RUNNER_COUNT_OFF();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
      }
      std::nth_element(ms.begin(), ms.begin() + 2, ms.end());
      if (ms[2] > heaviest) {
        heaviest = ms[2];
        heaviestFrame = f;
      }
    }
  }
  state.counters["heaviest_frame_ms"] = heaviest;
  state.counters["at_frame"] = static_cast<double>(heaviestFrame);
}
BENCHMARK(BM_DrawLevel)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
