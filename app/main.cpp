// runner: the game, its headless harness and its preferences tool.

#include <iostream>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/MapCommand.h"
#include "app/PrefsCommand.h"
#include "app/RunnerApp.h"

// Turns the command line into one action and hands that action's result back as the process exit
// status. The program name is dropped before parsing, and a line that does not parse is reported
// on stderr and exits with 2. The tool commands write to the streams passed in here, and an empty
// folder option falls back to the default folder.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine cmd;
  std::string error;
  if (!ParseCommandLine(args, cmd, error)) {
    std::cerr << "runner: " << error << "\n(see runner --help)\n";
    return 2;
  }
  switch (cmd.kind) {
    case CommandLine::Kind::Help:
      std::cout << UsageText();
      return 0;
    case CommandLine::Kind::Version:
      std::cout << "runner " << RUNNER_VERSION << "\n";
      return 0;
    case CommandLine::Kind::Prefs: {
      std::string dir = cmd.options.saveDir.empty() ? DefaultSaveDir() : cmd.options.saveDir;
      return RunPrefsCommand(cmd.prefsArgs, dir, std::cout, std::cerr);
    }
    case CommandLine::Kind::Check:
      return RunCheckCommand(
          cmd.options.assetsDir.empty() ? DefaultAssetsDir() : cmd.options.assetsDir, std::cout,
          std::cerr);
    case CommandLine::Kind::Map:
      return RunMapCommand(
          cmd.options.assetsDir.empty() ? DefaultAssetsDir() : cmd.options.assetsDir,
          cmd.options.level, cmd.mapPath, cmd.options.autoplay, std::cout, std::cerr);
    // Leaves the switch instead of returning, so the game starts below it.
    case CommandLine::Kind::Run:
      break;
  }
  return RunGame(cmd.options);
}
