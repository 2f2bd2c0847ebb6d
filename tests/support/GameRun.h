#pragma once
// A run of the real game (the assets of the repository) with a fresh save
// folder, a captured trace and the publisher-kit stand-in in a chosen mode.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "services/PublisherKit.h"

namespace test {

class GameRun {
 public:
  explicit GameRun(AdsMode ads = AdsMode::Fill, std::string saveDir = "");
  ~GameRun();

  eng::Engine& engine() { return *engine_; }
  const std::string& saveDir() const { return save_; }

  void Frames(int n = 1);
  /// Runs frames until `done` holds (false after `maxFrames`).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Runs until OnLevelLoaded has been raised `count` times in all.
  bool RunUntilLevelLoaded(int count = 1, int maxFrames = 600);

  /// The game's events so far as "Name" or "Name(payload)", without OnProgress.
  std::vector<std::string> Events() const;
  /// Trace lines of one kind.
  std::vector<nlohmann::json> Trace(const std::string& kind) const;
  /// The kit calls of one name, their argument lists.
  std::vector<nlohmann::json> KitCalls(const std::string& call) const;
  /// The stored "Data" text.
  std::string StoredData() const;

 private:
  std::string save_;
  bool ownSave_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace test
