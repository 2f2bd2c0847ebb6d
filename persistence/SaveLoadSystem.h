#pragma once
// Owns the saved data set: reads it when created, writes it under "Data".
//
// Writes are throttled: a write starts a cooldown of `saveDelay` seconds, and
// requests during it only mark the data dirty; the dirty data is written when
// the cooldown ends. The cooldown counts real time, so a paused game (the shop
// stops game time) does not hold writes back, and pending writes are written
// when the app goes to the background or quits.

#include <memory>

#include "core/MonoSingleton.h"
#include "persistence/SaveLoadData.h"

class SaveLoadSystem : public MonoSingleton<SaveLoadSystem> {
 public:
  static constexpr const char* DataKey = "Data";
  /// Where an unreadable "Data" text is kept instead of being overwritten.
  static constexpr const char* UnreadableKey = "Data.unreadable";
  /// Where a "Data" text is kept before its repaired form is first written.
  static constexpr const char* RepairedKey = "Data.before-repair";

  float saveDelay = 1.0f;  ///< cooldown after each write, seconds (set in the boot scene)

  SaveLoadData* Data() const { return data_.get(); }

  /// A throttled write.
  void Save();
  /// An immediate write.
  void ForceSave() { SaveData(); }
  /// An immediate write (also reached through SLS::Save()).
  void SaveData();

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // Read by tests.
  float delay() const { return delay_; }
  bool needSave() const { return needSave_; }

 private:
  void Load();
  eng::Routine Cooldown();
  void WritePending();

  float delay_ = 0;
  bool needSave_ = false;
  std::unique_ptr<SaveLoadData> data_;
};
