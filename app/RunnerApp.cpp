/*
 * Turns the command line into options and starts the game with them. ParseCommandLine walks the
 * arguments once, letting a command word choose the kind of run, and afterwards checks what
 * depends on several options or on the disk. The default folders and the build's scene list are
 * worked out here as well. RunGame hands the options to a GameRun and picks the loop that drives
 * it. Mistakes in typed input come back as false with a message, while a broken build list throws.
 */
#include "app/RunnerApp.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/GameLoop.h"
#include "app/GameRun.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "engine/AssetFile.h"
#include "engine/Registry.h"

namespace {

// Accepts the text only if the number runs to its end and lies in min..max, both included; "12x"
// and "" fail. `out` is written on success only, so a caller's value survives a refusal.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // ERANGE has to be tested on its own: strtoll clamps an overflowing number to the limit of long
  // long, which would pass the range check when max is INT64_MAX, as it is for --frames.
  if (*end != '\0' || errno == ERANGE || v < min || v > max) return false;
  out = v;
  return true;
}

// A file the run will write: not a folder, and its folder exists.
bool WritableFilePath(const std::string& option, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  // With an error_code the filesystem calls do not throw; a path that cannot be examined simply
  // counts as not being a folder.
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = option + ": \"" + path + "\" is a folder, not a file";
    return false;
  }
  const fs::path folder = fs::path(path).parent_path();
  // A bare name such as "shot.png" has an empty parent, meaning the current folder, so there is
  // nothing to look up; "out/shot.png" needs "out" to exist already.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    error =
        option + ": there is no folder \"" + folder.string() + "\" to write \"" + path + "\" in";
    return false;
  }
  return true;
}

// The files and folders a run is given exist and are of the right kind, so a
// mistyped path fails at once instead of running without the script or assets
// or losing the screenshot after the whole run.
bool CheckRunPaths(const RunnerOptions& o, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // An empty path means the option was not given, here and in the checks below.
  if (!o.inputPath.empty() && !fs::is_regular_file(o.inputPath, ec)) {
    error = fs::exists(o.inputPath, ec) ? "--input: \"" + o.inputPath + "\" is not a script file"
                                        : "--input: there is no file \"" + o.inputPath + "\"";
    return false;
  }
  // build.json is the mark of an assets folder, and ReadBuildList later reads its scene list from
  // that same file.
  if (!o.assetsDir.empty() && !fs::is_regular_file(o.assetsDir + "/build.json", ec)) {
    error = "--assets: \"" + o.assetsDir + "\" is not the game's assets folder (no build.json)";
    return false;
  }
  // "-" stands for standard output and must not be tested as a file name.
  if (!o.tracePath.empty() && o.tracePath != "-" &&
      !WritableFilePath("--trace", o.tracePath, error))
    return false;
  if (!o.screenshotPath.empty() && !WritableFilePath("--screenshot", o.screenshotPath, error))
    return false;
  return true;
}

// `check` and `map` take only the options that mean something to them.
bool CheckToolOptions(const CommandLine& cmd, const std::vector<std::string>& given,
                      std::string& error) {
  const bool map = cmd.kind == CommandLine::Kind::Map;
  const std::string name = map ? "map" : "check";
  // `given` holds the option names without their values, so the first one that does not belong is
  // named in the message.
  for (const std::string& option : given) {
    const bool allowed = option == "--assets" || option == "--help" || option == "-h" ||
                         (map && (option == "--level" || option == "--autoplay"));
    if (!allowed) {
      error = option + " does not go with " + name +
              (map ? " (it takes --level N, FILE.png, --autoplay and --assets DIR)"
                   : " (it takes --assets DIR)");
      return false;
    }
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string& assets = cmd.options.assetsDir;
  if (!assets.empty() && !fs::is_regular_file(assets + "/build.json", ec)) {
    error = "--assets: \"" + assets + "\" is not the game's assets folder (no build.json)";
    return false;
  }
  if (!map) return true;
  // Level 0 is the default and --level accepts nothing below 1, so this means that the option was
  // missing.
  if (cmd.options.level <= 0) {
    error = "map needs the level to draw: runner map --level N FILE.png";
    return false;
  }
  if (cmd.mapPath.empty()) {
    error = "map needs the picture to write: runner map --level N FILE.png";
    return false;
  }
  return WritableFilePath("map", cmd.mapPath, error);
}

}  // namespace

// This text is kept by hand: a new option or ads mode in ParseCommandLine has to be added here as
// well.
std::string UsageText() {
  return "usage: runner [options]\n"
         "       runner prefs dump | get KEY | set KEY VALUE | reset [--save-dir DIR]\n"
         "       runner check [--assets DIR]\n"
         "       runner map --level N FILE.png [--autoplay] [--assets DIR]\n"
         "\n"
         "options:\n"
         "  --headless          run without a window, with fixed 1/60 s frames\n"
         "  --frames N          stop after N frames\n"
         "  --save-dir DIR      keep saved progress in DIR instead of the player's data folder\n"
         "  --ads MODE          advertisement behaviour: fill, nofill, rewarded-fail,\n"
         "                      rewarded-notready, double-callback (default fill)\n"
         "  --level N           start at stored level N (N >= 1), as the QA console would\n"
         "  --qa                show the testers' console (level jump) in this run\n"
         "  --trace FILE        write the run's trace (JSON lines) to FILE, - for standard output\n"
         "  --input FILE        play scripted pointer input: 'FRAME down|move|up X Y' lines\n"
         "                      in 720x1280 design pixels, origin top left\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --autoplay          the bot plays (steers, fights, presses continue)\n"
         "  --until N           with --autoplay: stop once level N is won (exit 1 if it cannot)\n"
         "  --assets DIR        use the game's assets from DIR\n"
         "  --help, --version\n"
         "\n"
         "commands:\n"
         "  check               load every scene, prefab, animator and material; report each\n"
         "                      broken file with its JSON path (exit 1) or print a summary\n"
         "  map                 draw a top-down picture of level N into FILE.png; with\n"
         "                      --autoplay the bot plays it and its route is drawn over it\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  // Starting from defaults keeps nothing of an earlier parse in `out`, even when this one fails
  // halfway.
  out = CommandLine{};
  RunnerOptions& o = out.options;
  std::vector<std::string> given;  // the options, for the commands that take only a few
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves `i` past it, so the loop never sees it as an
    // option or command: in "map --level 3 a.png" the 3 is not mistaken for the picture. The value
    // is taken whatever it looks like, which lets "-" reach --trace.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a.rfind("--", 0) == 0) given.push_back(a);
    if (a == "--help" || a == "-h") {
      out.kind = CommandLine::Kind::Help;
    } else if (a == "--version") {
      out.kind = CommandLine::Kind::Version;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      // Zero is allowed and means no frames at all; the -1 that stands for "no limit" can't be
      // typed, only left as the default.
      if (!ParseInt(v, 0, INT64_MAX, n)) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
      // An empty folder is refused because "" in the options already means the player's data
      // folder.
      if (o.saveDir.empty()) {
        error = "--save-dir needs a folder";
        return false;
      }
    } else if (a == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (!PublisherKit::ParseMode(v, o.ads)) {
        error = "--ads: unknown mode \"" + v +
                "\" (fill, nofill, rewarded-fail, rewarded-notready, double-callback)";
        return false;
      }
    } else if (a == "--level") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, 1, INT32_MAX, n)) {
        error = "--level needs a level number of at least 1, not \"" + v + "\"";
        return false;
      }
      o.level = static_cast<int>(n);
    } else if (a == "--qa") {
      o.qa = true;
    } else if (a == "--trace") {
      if (!value(o.tracePath)) return false;
    } else if (a == "--input") {
      if (!value(o.inputPath)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--until") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, 1, INT32_MAX, n)) {
        error = "--until needs a level number of at least 1, not \"" + v + "\"";
        return false;
      }
      // The cast cannot lose anything, since ParseInt has limited the number to INT32_MAX.
      o.until = static_cast<int>(n);
    } else if (a == "prefs" && out.kind == CommandLine::Kind::Run) {
      out.kind = CommandLine::Kind::Prefs;
    } else if (a == "check" && out.kind == CommandLine::Kind::Run) {
      out.kind = CommandLine::Kind::Check;
    } else if (a == "map" && out.kind == CommandLine::Kind::Run) {
      out.kind = CommandLine::Kind::Map;
    } else if (out.kind == CommandLine::Kind::Map && a.rfind("--", 0) != 0) {
      if (!out.mapPath.empty()) {
        error = "map draws one picture: \"" + out.mapPath + "\" and \"" + a + "\" both given";
        return false;
      }
      out.mapPath = a;
    } else if (out.kind == CommandLine::Kind::Prefs && a.rfind("--", 0) != 0) {
      out.prefsArgs.push_back(a);  // the subcommand's words, wherever the options stand
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  // Rules about pairs of options wait until the loop is over, so "--until 5 --autoplay" and
  // "--autoplay --until 5" are treated alike.
  if (out.kind == CommandLine::Kind::Run && o.until > 0 && !o.autoplay) {
    error = "--until goes with --autoplay: only the bot plays to a level";
    return false;
  }
  if (out.kind == CommandLine::Kind::Run && o.autoplay && !o.inputPath.empty()) {
    error = "--autoplay and --input both play the finger: choose one";
    return false;
  }
  if (out.kind == CommandLine::Kind::Check || out.kind == CommandLine::Kind::Map)
    return CheckToolOptions(out, given, error);
  // Only a run of the game has its paths checked; prefs, help and version pass without touching
  // the disk.
  return out.kind != CommandLine::Kind::Run || CheckRunPaths(o, error);
}

// SDL hands over a string that must be released with SDL_free, so it is copied first. Trailing
// slashes are cut because callers get a plain folder name, but a lone "/" is kept; without a path
// from SDL the current folder serves.
std::string DefaultSaveDir() {
  char* path = SDL_GetPrefPath("RunnerStudio", "Runner");
  if (!path) return ".";
  std::string dir = path;
  SDL_free(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string DefaultAssetsDir() {
  if (char* base = SDL_GetBasePath()) {
    // SDL's base path ends with a separator, so the name is appended directly.
    std::string beside = std::string(base) + "assets";
    SDL_free(base);
    // An "assets" folder without build.json does not count, and the source tree's folder is used
    // instead.
    if (std::filesystem::exists(beside + "/build.json")) return beside;
  }
  return std::string(RUNNER_SOURCE_DIR) + "/assets";
}

// Returns the scenes in file order, which matters because the first is the boot scene. An
// unreadable file, a wrong shape, an entry that is not a string or an empty list throws
// AssetError.
std::vector<std::string> ReadBuildList(const std::string& assetsDir) {
  const std::string file = assetsDir + "/build.json";
  std::string text;
  if (!eng::ReadWholeFile(file, text))
    throw eng::AssetError("build.json", "", "cannot open " + file);
  // The last argument turns parse exceptions off; malformed JSON comes back as a discarded value
  // and gets the same error as a wrong shape.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
      !doc["scenes"].is_array())
    throw eng::AssetError("build.json", "/scenes",
                          "expected {\"scenes\": [\"scenes/Boot.json\", ...]}");
  std::vector<std::string> scenes;
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
    // The index goes into the error's JSON path, so a bad third entry is reported at "/scenes/2".
    const auto& s = doc["scenes"][i];
    if (!s.is_string())
      throw eng::AssetError("build.json", "/scenes/" + std::to_string(i), "expected a file name");
    scenes.push_back(s.get<std::string>());
  }
  if (scenes.empty())
    throw eng::AssetError("build.json", "/scenes", "the build needs a boot scene");
  return scenes;
}

int RunGame(RunnerOptions o) {
#ifdef __EMSCRIPTEN__
  // A headless run in the browser build skips this and goes through GameRun like on other
  // platforms.
  if (!o.headless) return RunInBrowser(std::move(o));
#endif
  // `o` is moved from here, so the options must be read through run.options() afterwards.
  GameRun run(std::move(o));
  if (!run.ready()) return run.status();
  const int status = run.options().headless ? RunHeadless(run.engine(), run.loop())
                                            : RunWindowed(run.engine(), run.loop());
  // The loop's status goes through Finish, whose result is what the process reports.
  return run.Finish(status);
}
