#include "app/BrowserLoop.h"

#include <emscripten.h>

#include <iostream>
#include <memory>

#include "app/GameRun.h"
#include "app/WindowLoop.h"

namespace {

struct BrowserGame {
  std::unique_ptr<GameRun> run;
  std::unique_ptr<WindowLoop> loop;
};
BrowserGame* game = nullptr;

// The page's own hooks, when it has them: a frame's time and the end of the run.
EM_JS(void, TellPageFrame, (double ms), {
  if (Module.runnerFrame) Module.runnerFrame(ms);
});
EM_JS(void, TellPageEnded, (int status), {
  if (Module.runnerEnded) Module.runnerEnded(status);
});

void Frame(void*) {
  const double start = emscripten_get_now();
  const bool more = game->loop->Step();
  if (more) {
    if (!game->loop->paused()) TellPageFrame(emscripten_get_now() - start);
    return;
  }
  const int status = game->run->Finish(game->loop->status());
  delete game;
  game = nullptr;
  emscripten_cancel_main_loop();
  TellPageEnded(status);
}

}  // namespace

int RunInBrowser(RunnerOptions options) {
  auto run = std::make_unique<GameRun>(std::move(options));
  if (!run->ready()) return run->status();
  std::unique_ptr<WindowLoop> loop;
  try {
    loop = std::make_unique<WindowLoop>(run->engine(), run->loop());
  } catch (const std::exception& e) {
    std::cerr << "runner: cannot draw in this browser: " << e.what() << "\n";
    return run->Finish(1);
  }
  game = new BrowserGame{std::move(run), std::move(loop)};
  // One frame per animation frame; main's stack is left behind for good.
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 1);
  return 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void runner_page_hidden(int hidden) {
  if (game) game->loop->SetPaused(hidden != 0);
}
