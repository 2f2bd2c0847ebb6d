/*
 * Boots an engine on the repository's assets, steps it in fixed frames of 1/60 s and answers
 * questions about the run from its captured trace. Events, KitCalls and RunUntilLevelLoaded all go
 * through Trace, which parses the whole trace again on each call.
 */
#include "tests/support/GameRun.h"

#include <filesystem>

#include "app/RunnerApp.h"
#include "engine/Log.h"
#include "tests/support/TestWorld.h"

namespace test {

GameRun::GameRun(AdsMode ads, std::string saveDir)
    : save_(saveDir.empty() ? MakeTempDir("runner-game") : saveDir), ownSave_(saveDir.empty()) {
  eng::SetLogQuiet(true);
  PublisherKit::Configure(ads, save_);
  eng::EngineConfig cfg;
  cfg.assetsDir = std::string(RUNNER_SOURCE_DIR) + "/assets";
  cfg.buildScenes = ReadBuildList(cfg.assetsDir);
  cfg.saveDir = save_;
  engine_ = std::make_unique<eng::Engine>(cfg);
  // Capture goes on before Boot, so lines traced while booting are kept as well.
  engine_->trace.SetCapture(true);
  engine_->Boot();
}

GameRun::~GameRun() {
  // The engine goes before its save folder. A folder passed in by the caller is left in place, so
  // a second run can start from it.
  engine_.reset();
  if (ownSave_) std::filesystem::remove_all(save_);
}

void GameRun::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60.0f);
}

bool GameRun::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  // A last look after the final frame, so a condition met by that frame still counts.
  return done();
}

bool GameRun::RunUntilLevelLoaded(int count, int maxFrames) {
  return RunUntil(
      [&] {
        // Counted afresh over the whole trace, so a level loaded before this call counts too.
        int n = 0;
        for (auto& e : Trace("event"))
          if (e["name"] == "OnLevelLoaded") ++n;
        return n >= count;
      },
      maxFrames);
}

std::vector<std::string> GameRun::Events() const {
  std::vector<std::string> out;
  for (auto& e : Trace("event")) {
    std::string name = e["name"];
    if (name == "OnProgress") continue;
    out.push_back(e.contains("payload") ? name + "(" + e["payload"].dump() + ")" : name);
  }
  return out;
}

std::vector<nlohmann::json> GameRun::Trace(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  for (auto& line : engine_->trace.lines()) {
    auto j = nlohmann::json::parse(line);
    if (j["kind"] == kind) out.push_back(j);
  }
  return out;
}

std::vector<nlohmann::json> GameRun::KitCalls(const std::string& call) const {
  std::vector<nlohmann::json> out;
  for (auto& k : Trace("kit"))
    if (k["call"] == call) out.push_back(k["args"]);
  return out;
}

std::string GameRun::StoredData() const {
  return engine_->prefs().GetString("Data");
}

}  // namespace test
