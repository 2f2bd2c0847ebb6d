#pragma once
// A throwaway engine run for tests: its own temporary assets and save folders,
// a captured trace, and helpers to write scene files and step frames.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"

namespace test {

std::string MakeTempDir(const std::string& prefix);

class TestWorld {
 public:
  /// `scenes` are file texts; they become scenes/sN.json, build index N.
  explicit TestWorld(const std::vector<std::string>& scenes = {"{\"objects\": []}"},
                     std::string saveDir = "");
  ~TestWorld();

  eng::Engine& engine() { return *engine_; }
  /// Writes a file under the assets folder (for prefabs).
  void WriteAsset(const std::string& relPath, const std::string& text);
  void Boot() { engine_->Boot(); }
  /// Runs `n` frames of 1/60 s.
  void Frames(int n = 1);
  /// Trace lines of `kind` (all when empty), parsed.
  std::vector<nlohmann::json> TraceOf(const std::string& kind = "") const;

  const std::string& assetsDir() const { return assets_; }
  const std::string& saveDir() const { return save_; }

 private:
  std::string assets_, save_;
  std::unique_ptr<eng::Engine> engine_;
};

/// A new root object with one component of type T added in code.
template <class T>
T* Spawn(const std::string& name = "obj") {
  return eng::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace test
