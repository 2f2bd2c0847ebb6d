#pragma once
// The player's two settings switches.
// Rule: a field added here must be added to SaveLoadData's JSON text too.

#include "persistence/StoredValue.h"

class SettingsData {
 public:
  SettingsData();

  StoredValue<bool> SoundEnabled{true};
  StoredValue<bool> VibrationEnabled{true};
};
