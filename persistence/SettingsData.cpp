/*
 * Names both switches so that their changes reach the trace.
 */
#include "persistence/SettingsData.h"

SettingsData::SettingsData() {
  SoundEnabled.SetTraceName("Settings.SoundEnabled");
  VibrationEnabled.SetTraceName("Settings.VibrationEnabled");
}
