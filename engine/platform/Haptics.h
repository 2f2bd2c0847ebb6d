#pragma once
// Haptic pulses, behind one global on/off switch (the game's vibration setting).
//
// LightImpact plays a short, light pulse on the first haptic device (a phone's
// vibrator, a rumbling controller) when the switch is on. The device is opened
// on the first pulse; with no device, or headless (System.h), nothing plays
// and nothing fails. Every request is traced, so headless runs show it:
//   {"kind":"haptic","pulse":"light","enabled":true}
// and with the switch off, "enabled":false (nothing played).

namespace eng::haptics {

void SetEnabled(bool on);
bool IsEnabled();

void LightImpact();

/// Pulses that passed the switch since the program started.
int PulsesPlayed();

/// Closes the device (when the app quits); a later pulse opens it again.
void Close();

}  // namespace eng::haptics
