/*
 * Writes the given scene texts into a temporary assets folder and builds an engine on it, which
 * the caller then boots and steps. The constructor does not boot, so a test can add more files
 * with WriteAsset first.
 */
#include "tests/support/TestWorld.h"

#include <cstdlib>
#include <fstream>

#include "engine/Log.h"

namespace test {

std::string MakeTempDir(const std::string& prefix) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place, so it needs a writable buffer of our own.
  char* made = mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  return made;
}

TestWorld::TestWorld(const std::vector<std::string>& scenes, std::string saveDir)
    : assets_(MakeTempDir("runner-assets")),
      save_(saveDir.empty() ? MakeTempDir("runner-save") : saveDir) {
  eng::SetLogQuiet(true);
  eng::EngineConfig cfg;
  cfg.assetsDir = assets_;
  cfg.saveDir = save_;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    std::string rel = "scenes/s" + std::to_string(i) + ".json";
    WriteAsset(rel, scenes[i]);
    cfg.buildScenes.push_back(rel);
  }
  engine_ = std::make_unique<eng::Engine>(cfg);
  engine_->trace.SetCapture(true);
}

TestWorld::~TestWorld() {
  // The engine goes before the folders it works in. The error code keeps remove_all from throwing
  // out of a destructor; a save folder passed in is removed as well.
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(assets_, ec);
  std::filesystem::remove_all(save_, ec);
}

void TestWorld::WriteAsset(const std::string& relPath, const std::string& text) {
  std::filesystem::path p = std::filesystem::path(assets_) / relPath;
  std::filesystem::create_directories(p.parent_path());
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // engine reads it.
  std::ofstream(p) << text;
}

void TestWorld::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60.0f);
}

std::vector<nlohmann::json> TestWorld::TraceOf(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& line : engine_->trace.lines()) {
    auto j = nlohmann::json::parse(line);
    if (kind.empty() || j["kind"] == kind) out.push_back(j);
  }
  return out;
}

}  // namespace test
