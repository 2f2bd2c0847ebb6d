/*
 * Starts, judges and ends one game run. The constructor checks the display, folders, build list,
 * input script and trace file in turn, and only then makes the engine, boots it and attaches the
 * bot. A failed step returns early with ready_ false and status_ at 1, and Finish then just hands
 * that status back. After a good start the caller drives the frames from loop() and passes the
 * result to Finish, which runs the quit path once.
 */
#include "app/GameRun.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "app/AutoPlayer.h"
#include "core/QAConsole.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "services/PublisherKit.h"

namespace {

// Whether a window can be seen. Without a display SDL falls back to a driver
// that shows nothing (offscreen, dummy); that is fine only when the player
// chose it through SDL_VIDEODRIVER.
bool DisplayFound() {
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool seen =
      driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
  // A usable driver stays initialised; only a rejected one is shut down again.
  if (!seen) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return seen;
}

}  // namespace

GameRun::GameRun(RunnerOptions o) : options_(std::move(o)) {
  RunnerOptions& opt = options_;
  if (!opt.headless && !DisplayFound()) {
    std::cerr << "no display found: run it on a desktop, or use --headless\n";
    return;
  }
  if (opt.saveDir.empty()) opt.saveDir = DefaultSaveDir();
  if (opt.assetsDir.empty()) opt.assetsDir = DefaultAssetsDir();
  std::error_code ec;
  std::filesystem::create_directories(opt.saveDir, ec);
  if (ec) {
    std::cerr << "runner: cannot use the save folder " << opt.saveDir << ": " << ec.message()
              << "\n";
    return;
  }

  eng::EngineConfig cfg;
  cfg.assetsDir = opt.assetsDir;
  cfg.saveDir = opt.saveDir;
  std::vector<eng::ScriptedPointer> script;
  try {
    cfg.buildScenes = ReadBuildList(opt.assetsDir);
    if (!opt.inputPath.empty()) script = eng::ReadInputScript(opt.inputPath);
  } catch (const std::exception& e) {
    std::cerr << "runner: " << e.what() << "\n";
    return;
  }

  if (opt.tracePath == "-") {
    traceFile_ = stdout;
  } else if (!opt.tracePath.empty()) {
    traceFile_ = std::fopen(opt.tracePath.c_str(), "w");
    if (!traceFile_) {
      std::cerr << "runner: cannot write the trace to " << opt.tracePath << "\n";
      return;
    }
  }

  PublisherKit::Configure(opt.ads, opt.saveDir);
  QAConsole::SetAllowed(QAConsole::BuildAllows() || opt.qa);
  engine_ = std::make_unique<eng::Engine>(cfg);
  engine_->trace.SetOutput(traceFile_);
  engine_->input.SetScript(std::move(script));
  // The store has already said why in the log; a player at the window is told too.
  if (!engine_->prefs().writable() && !opt.headless)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Progress will not be saved",
                             engine_->prefs().notSaving().c_str(), nullptr);
  try {
    engine_->Boot();
  } catch (const eng::AssetError& e) {
    std::cerr << "runner: " << e.what() << "\n";
    return;
  }
  // A level of 0 or less keeps the stored one.
  if (opt.level > 0) SLS::Data().Game.Level.SetValue(opt.level);
  loop_ = LoopOptions{opt.frames, opt.screenshotPath, nullptr};
  if (opt.autoplay) {
    bot_ = std::make_unique<AutoPlayer>(*engine_, opt.until);
    // The lambda holds `this`, so the run must stay at one address while its loop is in use.
    loop_.beforeFrame = [this] {
      bot_->BeforeFrame();
      if (!bot_->failure().empty()) engine_->RequestQuit();
    };
  }
  ready_ = true;
  status_ = 0;
}

int GameRun::Finish(int loopStatus) {
  if (!ready_ || finished_) return status_;
  finished_ = true;
  status_ = loopStatus;
  if (bot_ && status_ == 0 && !bot_->failure().empty()) {
    std::cerr << "runner: " << bot_->failure() << "\n";
    // A run cut short by a frame limit is not held to `until`: stopping early with until 5 and
    // frames -1 gives 1, but with frames 600 the loop's 0 stands.
    status_ = 1;
  } else if (bot_ && status_ == 0 && options_.until > 0 && !bot_->done() && options_.frames < 0) {
    std::cerr << "runner: autoplay stopped before level " << options_.until << " was won\n";
    status_ = 1;
  }
  engine_->ApplicationQuit();
  engine_->trace.Flush();
  return status_;
}

GameRun::~GameRun() {
  if (engine_) engine_->trace.Flush();
  // The bot was built on the engine, so it goes first; the trace file closes last because the
  // engine's trace writes to it.
  bot_.reset();
  engine_.reset();
  if (traceFile_ && traceFile_ != stdout) std::fclose(traceFile_);
}
