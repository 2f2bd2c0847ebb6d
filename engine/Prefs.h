#pragma once
// The preferences store: strings, ints and floats by key, kept in one JSON file
// (prefs.json) in the player's save folder.
//
// Setting a value changes the store in memory; Flush() writes it to disk, and
// the frame loop flushes at the end of any frame that changed it. A write
// never leaves a half-written or empty file behind (see Disk::WriteAtomic).
// A file that cannot be read is moved aside, never overwritten, and the game
// starts from defaults with a log line saying where the old file went.

#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace eng {

class Disk;
class Trace;

/// JSON number for a float, written with the fewest digits that give the same
/// float back (0.2f is written 0.2, not 0.200000003).
nlohmann::json FloatJson(float f);

class Prefs {
 public:
  Prefs(Disk& disk, std::string folder, Trace* trace = nullptr);

  /// Reads the store from disk (missing file: empty store).
  void Open();
  const std::string& path() const { return path_; }
  /// The file an unreadable store was moved to by Open(), or "".
  const std::string& setAside() const { return setAside_; }

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetInt(const std::string& key, int v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Writes pending changes; false when the disk refused (they stay pending).
  bool Flush();
  bool dirty() const { return dirty_; }

  /// The whole store as readable JSON.
  nlohmann::json ToJson() const;

 private:
  using Value = std::variant<int, float, std::string>;
  void Set(const std::string& key, Value v);

  Disk& disk_;
  std::string folder_;
  std::string path_;
  std::string setAside_;
  Trace* trace_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool blocked_ = false;  // an unreadable file could not be moved aside: never write over it
};

}  // namespace eng
