#include "app/RunnerApp.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/GameLoop.h"
#include "app/GameRun.h"
#ifdef __EMSCRIPTEN__
#include "app/BrowserLoop.h"
#endif
#include "engine/Registry.h"

namespace {

bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < min || v > max) return false;
  out = v;
  return true;
}

// A file the run will write: not a folder, and its folder exists.
bool WritableFilePath(const std::string& option, const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = option + ": \"" + path + "\" is a folder, not a file";
    return false;
  }
  const fs::path folder = fs::path(path).parent_path();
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
  if (!o.inputPath.empty() && !fs::is_regular_file(o.inputPath, ec)) {
    error = fs::exists(o.inputPath, ec) ? "--input: \"" + o.inputPath + "\" is not a script file"
                                        : "--input: there is no file \"" + o.inputPath + "\"";
    return false;
  }
  if (!o.assetsDir.empty() && !fs::is_regular_file(o.assetsDir + "/build.json", ec)) {
    error = "--assets: \"" + o.assetsDir + "\" is not the game's assets folder (no build.json)";
    return false;
  }
  if (!o.tracePath.empty() && o.tracePath != "-" &&
      !WritableFilePath("--trace", o.tracePath, error))
    return false;
  if (!o.screenshotPath.empty() && !WritableFilePath("--screenshot", o.screenshotPath, error))
    return false;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: runner [options]\n"
         "       runner prefs dump | get KEY | set KEY VALUE | reset [--save-dir DIR]\n"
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
         "  --help, --version\n";
}

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  out = CommandLine{};
  RunnerOptions& o = out.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      out.kind = CommandLine::Kind::Help;
    } else if (a == "--version") {
      out.kind = CommandLine::Kind::Version;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return false;
      if (!ParseInt(v, 0, INT64_MAX, n)) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return false;
      }
      o.frames = n;
    } else if (a == "--save-dir") {
      if (!value(o.saveDir)) return false;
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
      o.until = static_cast<int>(n);
    } else if (a == "prefs" && out.kind == CommandLine::Kind::Run) {
      out.kind = CommandLine::Kind::Prefs;
    } else if (out.kind == CommandLine::Kind::Prefs && a.rfind("--", 0) != 0) {
      out.prefsArgs.push_back(a);  // the subcommand's words, wherever the options stand
    } else {
      error = "unknown option \"" + a + "\"";
      return false;
    }
  }
  if (out.kind == CommandLine::Kind::Run && o.until > 0 && !o.autoplay) {
    error = "--until goes with --autoplay: only the bot plays to a level";
    return false;
  }
  if (out.kind == CommandLine::Kind::Run && o.autoplay && !o.inputPath.empty()) {
    error = "--autoplay and --input both play the finger: choose one";
    return false;
  }
  return out.kind != CommandLine::Kind::Run || CheckRunPaths(o, error);
}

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
    std::string beside = std::string(base) + "assets";
    SDL_free(base);
    if (std::filesystem::exists(beside + "/build.json")) return beside;
  }
  return std::string(RUNNER_SOURCE_DIR) + "/assets";
}

std::vector<std::string> ReadBuildList(const std::string& assetsDir) {
  const std::string file = assetsDir + "/build.json";
  std::ifstream in(file);
  if (!in) throw eng::AssetError("build.json", "", "cannot open " + file);
  std::stringstream ss;
  ss << in.rdbuf();
  nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") ||
      !doc["scenes"].is_array())
    throw eng::AssetError("build.json", "/scenes",
                          "expected {\"scenes\": [\"scenes/Boot.json\", ...]}");
  std::vector<std::string> scenes;
  for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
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
  if (!o.headless) return RunInBrowser(std::move(o));
#endif
  GameRun run(std::move(o));
  if (!run.ready()) return run.status();
  const int status = run.options().headless ? RunHeadless(run.engine(), run.loop())
                                            : RunWindowed(run.engine(), run.loop());
  return run.Finish(status);
}
