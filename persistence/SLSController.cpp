/*
 * Reads and changes the skin part of the saved data in place, keeping no copy of its own.
 */
#include "persistence/SLSController.h"

#include <algorithm>

#include "engine/Registry.h"
#include "persistence/SLS.h"
#include "persistence/SaveLoadSystem.h"

ENG_COMPONENT(SLSController, );

int SLSController::SkinIndex() const {
  return SLS::Data().Game.CurrentSkinIndex.Value();
}

void SLSController::SetSkinIndex(int index) {
  SLS::Data().Game.CurrentSkinIndex.SetValue(index);
}

void SLSController::UnlockSkin(int index) {
  auto& owned = SLS::Data().Game.UnlockedSkins;
  if (std::find(owned.begin(), owned.end(), index) != owned.end()) return;
  owned.push_back(index);
  // The list is a plain vector, not a StoredValue, so its change is written only because this line
  // asks.
  SaveLoadSystem::Instance()->Save();
}

std::vector<int>& SLSController::GetUnlockedSkins() {
  return SLS::Data().Game.UnlockedSkins;
}

std::vector<int>& SLSController::GetOpenToUnlockSkins() {
  return SLS::Data().Game.OpenToUnlockSkins;
}
