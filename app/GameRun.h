#pragma once
// One run of the game: its engine, trace, scripted or bot finger, from the
// checks before the boot scene to the save at the end. It is owned on the heap
// where the run must outlive the function that starts it (the browser's frame
// loop returns to the page after every frame).

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameLoop.h"
#include "app/RunnerApp.h"

namespace eng {
class Engine;
}
class AutoPlayer;

class GameRun {
 public:
  /// Checks the options, makes the engine and boots the first scene; when
  /// anything fails it says why on stderr and ready() is false.
  explicit GameRun(RunnerOptions options);
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  ~GameRun();

  bool ready() const { return ready_; }
  /// The exit status so far (1 when the run could not start).
  int status() const { return status_; }
  const RunnerOptions& options() const { return options_; }
  eng::Engine& engine() { return *engine_; }
  /// How the frames are to be driven: frame count, screenshot, the bot's finger.
  const LoopOptions& loop() const { return loop_; }

  /// Ends the run after its frame loop returned `loopStatus`: the bot's
  /// verdict, the quit path (saves) and the trace. Returns the exit status.
  int Finish(int loopStatus);

 private:
  RunnerOptions options_;
  std::FILE* traceFile_ = nullptr;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<AutoPlayer> bot_;
  LoopOptions loop_;
  bool ready_ = false;
  bool finished_ = false;
  int status_ = 1;
};
