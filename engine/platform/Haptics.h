#pragma once
// Haptic pulses, behind one on/off switch (the game's vibration setting). Each
// engine has its own: its switch, its count and its device.
//
// LightImpact plays a short, light pulse on the first haptic device (a phone's
// vibrator, a rumbling controller) when the switch is on. The device is opened
// on the first pulse; with no device, or headless (System.h), nothing plays
// and nothing fails. Every request is traced, so headless runs show it:
//   {"kind":"haptic","pulse":"light","enabled":true}
// and with the switch off, "enabled":false (nothing played).

struct _SDL_Haptic;          // SDL_Haptic
struct _SDL_GameController;  // SDL_GameController

namespace eng {

class Trace;

class Haptics {
 public:
  explicit Haptics(Trace& trace) : trace_(trace) {}
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  ~Haptics() { Close(); }

  void SetEnabled(bool on) { enabled_ = on; }
  bool IsEnabled() const { return enabled_; }

  void LightImpact();

  /// Pulses that passed the switch since this engine started.
  int PulsesPlayed() const { return played_; }

  /// Closes the device (when the app quits); a later pulse opens it again.
  void Close();

 private:
  void Open();

  Trace& trace_;
  bool enabled_ = true;
  int played_ = 0;
  bool tried_ = false;  // the device was looked for
  _SDL_Haptic* haptic_ = nullptr;
  _SDL_GameController* pad_ = nullptr;
  unsigned subsystems_ = 0;  // SDL subsystems opened for it
};

// Shorthands for the current engine's haptics, as game code uses them.
namespace haptics {
void SetEnabled(bool on);
bool IsEnabled();
void LightImpact();
int PulsesPlayed();
void Close();
}  // namespace haptics

}  // namespace eng
