#pragma once
// The `runner` executable: command line and the game's run loop.

#include <cstdint>
#include <string>
#include <vector>

#include "services/PublisherKit.h"

struct RunnerOptions {
  bool headless = false;       ///< no window; fixed 1/60 s frames
  std::int64_t frames = -1;    ///< stop after this many frames (-1: run until quit)
  std::string saveDir;         ///< "" = the player's data folder
  std::string assetsDir;       ///< "" = the game's own assets
  std::string tracePath;       ///< "" = no trace, "-" = standard output
  std::string inputPath;       ///< scripted pointer input
  std::string screenshotPath;  ///< PNG of the last frame
  AdsMode ads = AdsMode::Fill;
  int level = 0;          ///< start at this stored level (0 = as saved)
  bool qa = false;        ///< show the testers' console (development builds always do)
  bool autoplay = false;  ///< the bot plays (through the pointer, as a finger would)
  int until = 0;          ///< with autoplay: stop once this stored level is won (0 = play on)
};

struct CommandLine {
  enum class Kind { Run, Prefs, Check, Map, Help, Version };
  Kind kind = Kind::Run;
  RunnerOptions options;
  std::vector<std::string> prefsArgs;  ///< after "prefs": dump | get KEY | set KEY VALUE | reset
  std::string mapPath;                 ///< after "map": the PNG to write
};

/// Parses the arguments; false with a message for a bad option or value.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error);
std::string UsageText();

/// The player's data folder (SDL's per-user preference path).
std::string DefaultSaveDir();
/// The game's assets: beside the executable when installed, else the source tree's.
std::string DefaultAssetsDir();
/// The scene files of the build, boot scene first (assets/build.json).
std::vector<std::string> ReadBuildList(const std::string& assetsDir);

/// Runs the game; returns the process exit status.
int RunGame(RunnerOptions options);
