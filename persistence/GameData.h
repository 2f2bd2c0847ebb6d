#pragma once
// The progress of the game: level, coins and skins.
// Rule: a field added here must be added to SaveLoadData's JSON text too
// (in declared order) and given a fresh value that older saves load with.

#include <vector>

#include "persistence/StoredValue.h"

class GameData {
 public:
  GameData();

  StoredValue<int> Level{1};              ///< the level the player is on, 1-based, never wraps
  StoredValue<int> Coins{0};              ///< coin balance
  StoredValue<int> CurrentSkinIndex{0};   ///< the skin the runner wears
  std::vector<int> UnlockedSkins{0};      ///< skins the player owns; skin 0 from the start
  std::vector<int> OpenToUnlockSkins{1};  ///< skins the shop offers for unlocking
};
