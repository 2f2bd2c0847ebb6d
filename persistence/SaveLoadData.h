#pragma once
// The saved data set, stored as one compact JSON text under the preference
// key "Data":
// {"Game":{"Level":{"value":1},"Coins":{"value":0},"CurrentSkinIndex":{"value":0},
//  "UnlockedSkins":[0],"OpenToUnlockSkins":[1]},
//  "Settings":{"SoundEnabled":{"value":true},"VibrationEnabled":{"value":true}}}

#include <string>
#include <vector>

#include "persistence/GameData.h"
#include "persistence/SettingsData.h"

class SaveLoadData {
 public:
  GameData Game;
  SettingsData Settings;

  /// The stored text: compact, members in declared order.
  std::string ToJson() const;

  /// Reads a stored text into this (fresh) data set. Members that are missing,
  /// null or of the wrong type keep their fresh values; unknown members are
  /// ignored; values no game can have are made sane (level at least 1, coins
  /// not negative, skin 0 owned). Returns false, changing nothing, when the
  /// text is not a JSON object; `problems` lists what was repaired.
  bool FromJson(const std::string& text, std::vector<std::string>& problems);
};
