#pragma once
// The preferences store: strings, ints and floats by key, kept in one JSON file
// (prefs.json) in the player's save folder.
//
// Setting a value changes the store in memory; Flush() writes it to disk, and
// the frame loop flushes at the end of any frame that changed it. What the
// store promises:
// - A write is atomic: the file holds the old text or the new text, never a
//   mix, never empty, across a crash or a power cut (see Disk::WriteAtomic).
// - One writer per save folder: the store is written only under the folder's
//   lock (prefs.lock); a second game on the same folder reads it and runs
//   without saving, and says so.
// - A file that is there but cannot be read (no permission, a read error) is
//   never written over: the game runs without saving. A file that is not a
//   store (not JSON, not an object, not a regular file, too large) is moved
//   aside and the game starts from defaults, with a log line saying where the
//   old file went; if it cannot be moved, it is not written over either.
// - A stored number that a value here cannot hold (a whole number beyond 32
//   bits, a number beyond float range) is kept as text under "KEY.unreadable".
// - Values that could not be written back faithfully (floats that are not
//   finite, text that is not UTF-8) are refused when set.

#include <cstddef>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class Disk;
class Trace;

/// JSON number for a float, written with the fewest digits that give the same
/// float back (0.2f is written 0.2, not 0.200000003).
nlohmann::json FloatJson(float f);

/// True when `text` is well-formed UTF-8 (what a JSON text may hold).
bool IsUtf8(const std::string& text);

class Prefs {
 public:
  /// The largest store file read; anything larger is not a store.
  static constexpr std::size_t MaxBytes = 8u << 20;

  Prefs(Disk& disk, std::string folder, Trace* trace = nullptr);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  enum class Access { ReadWrite, ReadOnly };
  /// Reads the store from disk (missing file: empty store). ReadWrite first
  /// takes the save folder's lock, waiting up to `lockWaitSeconds` for it; when
  /// another process holds it the store is read but never written. ReadOnly
  /// never takes the lock nor changes anything on disk.
  void Open(Access access = Access::ReadWrite, double lockWaitSeconds = 0);
  /// Replaces the values with those of a store's text. False, with the problem,
  /// when the text is not a store (the values are then empty). Never throws.
  bool ReadText(const std::string& text, std::string& problem);

  const std::string& path() const { return path_; }
  std::string lockPath() const { return folder_ + "/prefs.lock"; }
  /// The file an unreadable store was moved to by Open(), or "".
  const std::string& setAside() const { return setAside_; }
  /// Why the file on disk could not be used by Open() ("" when it could, or
  /// when there was none).
  const std::string& unreadable() const { return unreadable_; }
  /// False when Flush never writes: another game holds the save folder, or the
  /// store on disk must not be written over. `notSaving()` says why.
  bool writable() const { return notSaving_.empty(); }
  const std::string& notSaving() const { return notSaving_; }
  /// True when the store is not written because another process holds the lock.
  bool lockBusy() const { return lockBusy_; }

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& def = "") const;
  /// Each returns false, changing nothing, for a value the store refuses.
  bool SetInt(const std::string& key, int v);
  bool SetFloat(const std::string& key, float v);
  bool SetString(const std::string& key, const std::string& v);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Writes pending changes; false when nothing was written (they stay
  /// pending). A failing disk is logged once, and again once it writes.
  bool Flush();
  bool dirty() const { return dirty_; }

  /// The whole store as readable JSON.
  nlohmann::json ToJson() const;

 private:
  using Value = std::variant<int, float, std::string>;
  bool Set(const std::string& key, Value v);
  bool TakeLock(double waitSeconds);
  void RemoveLeftovers();
  void KeepAside(const std::string& key, const std::string& text, std::vector<std::string>& notes);

  Disk& disk_;
  std::string folder_;
  std::string path_;
  std::string setAside_;
  std::string unreadable_;
  std::string notSaving_;
  Trace* trace_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool lockTried_ = false;
  bool lockBusy_ = false;
  int lock_ = -1;
  bool failing_ = false;  // the last write failed (logged once)
};

}  // namespace eng
