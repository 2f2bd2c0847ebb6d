/*
 * Names the three observable cells; an unnamed cell writes no trace.
 */
#include "persistence/GameData.h"

GameData::GameData() {
  Level.SetTraceName("Game.Level");
  Coins.SetTraceName("Game.Coins");
  CurrentSkinIndex.SetTraceName("Game.CurrentSkinIndex");
}
