/*
 * Loads the asset files one after another and counts those that fail, going on after a failure so
 * that one run lists them together. The build list comes first because it sets the order of the
 * scenes; scenes and prefabs then go through CheckAssetFile, which returns its problem as text,
 * while animators and materials go through loaders that throw AssetError. Both kinds of failure
 * end in the same report lambda, whose count decides the exit status. The engine must exist before
 * any of this and is given a scratch folder for its saves.
 */
#include "app/CheckCommand.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "app/RunnerApp.h"
#include "app/ScratchFolder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/SceneFile.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Material.h"

namespace {

namespace fs = std::filesystem;

// The .json files under one asset folder, relative to the assets folder, sorted.
std::vector<std::string> JsonFiles(const std::string& assetsDir, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const fs::path root(assetsDir);
  // A folder that does not exist gives an empty list, not an error.
  if (!fs::is_directory(root / folder, ec)) return files;
  // With ec passed in, a failure while walking ends the loop instead of throwing. Names are made
  // with forward slashes, so they can be compared with the entries of the build list.
  for (auto it = fs::recursive_directory_iterator(root / folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json")
      files.push_back(fs::relative(it->path(), root, ec).generic_string());
  // Directory order is unspecified; sorting gives the same report order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Plural(std::size_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int RunCheckCommand(const std::string& assetsDir, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(assetsDir, ec)) {
    err << "runner check: there is no assets folder \"" << assetsDir << "\"\n";
    return 1;
  }
  // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
  ScratchFolder save("runner-check");
  if (save.path().empty()) {
    err << "runner check: cannot make a scratch folder for the check\n";
    return 1;
  }
  eng::SetLogQuiet(true);
  eng::EngineConfig cfg;
  cfg.assetsDir = assetsDir;
  cfg.saveDir = save.path();
  eng::Engine engine(cfg);  // the loaders read materials and controllers through it

  std::size_t broken = 0, checked = 0;
  auto report = [&](const std::string& problem) {
    err << problem << "\n";
    ++broken;
  };

  std::vector<std::string> build;
  try {
    // If this throws, build stays empty and the check goes on: the scene files found on disk are
    // then all handled as other scenes.
    build = ReadBuildList(assetsDir);
  } catch (const eng::AssetError& e) {
    report(e.what());
  }
  ++checked;

  // The build's scenes first (the boot scene, then the levels), then any other scene file.
  std::vector<std::string> scenes = build;  // grows by the scenes the build leaves out
  std::size_t others = 0;
  for (const std::string& file : JsonFiles(assetsDir, "scenes"))
    if (std::find(build.begin(), build.end(), file) == build.end()) {
      scenes.push_back(file);
      ++others;
    }
  const std::vector<std::string> prefabs = JsonFiles(assetsDir, "prefabs");
  // as_const gives both pointers the same type, which the braced list needs to be deduced.
  for (const std::vector<std::string>* list : {&std::as_const(scenes), &prefabs})
    for (const std::string& file : *list) {
      ++checked;
      const std::string problem = eng::CheckAssetFile(assetsDir, file);
      if (problem.empty()) continue;
      // A fault inside a prefab the file places names the prefab: say which file met it.
      if (problem.rfind(file + ": ", 0) == 0)
        report(problem);
      else
        report(file + ": places a broken prefab: " + problem);
    }

  const std::vector<std::string> animators = JsonFiles(assetsDir, "animators");
  for (const std::string& file : animators) {
    ++checked;
    try {
      eng::AnimatorController::Load(assetsDir, file);
    } catch (const eng::AssetError& e) {
      report(e.what());
    }
  }

  const std::vector<std::string> materials = JsonFiles(assetsDir, "materials");
  for (const std::string& file : materials) {
    ++checked;
    // JsonFiles guarantees the prefix and the ending that are cut here: "materials/stone.json"
    // becomes "stone", and a file in a subfolder keeps that part of its path.
    const std::string name = file.substr(std::string("materials/").size(),
                                         file.size() - std::string("materials/.json").size());
    try {
      eng::MaterialLibrary::Get(assetsDir, name);
    } catch (const eng::AssetError& e) {
      report(e.what());
    }
  }

  if (broken > 0) {
    err << "runner check: " << Plural(broken, "broken file", "broken files") << " of " << checked
        << "\n";
    return 1;
  }
  // The first entry is the boot scene, so 11 entries are 10 levels. The test for empty matters
  // because size() is unsigned and 0 - 1 would wrap.
  const std::size_t levels = build.empty() ? 0 : build.size() - 1;
  out << "assets ok: " << Plural(build.empty() ? 0 : 1, "boot scene", "boot scenes") << ", "
      << Plural(levels, "level", "levels") << ", ";
  if (others > 0) out << Plural(others, "other scene", "other scenes") << ", ";
  out << Plural(prefabs.size(), "prefab", "prefabs") << ", "
      << Plural(animators.size(), "animator", "animators") << ", "
      << Plural(materials.size(), "material", "materials") << "\n";
  return 0;
}
