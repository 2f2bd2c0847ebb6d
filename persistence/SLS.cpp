/*
 * Forwards to the SaveLoadSystem instance, which must exist and have loaded.
 */
#include "persistence/SLS.h"

#include "persistence/SaveLoadSystem.h"

SaveLoadData& SLS::Data() {
  return *SaveLoadSystem::Instance()->Data();
}

void SLS::Save() {
  SaveLoadSystem::Instance()->SaveData();
}
