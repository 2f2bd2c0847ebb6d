#pragma once
// The settings panel behind the gear button: the sound and the vibration
// switches, each stored in the saved settings and shown by an on or off icon.
//
// The vibration setting is the haptics switch: it is applied when the panel
// first runs and again whenever the stored value changes, so every haptic pulse
// of the game follows it. The sound setting is stored for the game's sounds.
//
// The gear fades the panel in and out over 0.2 seconds of game time. A closed
// panel is switched off whole (not only made transparent), so its switches
// cannot be pressed unseen. The gear shows while a level waits for its first
// tap and hides (closing the panel) when the run starts.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

class SettingsUI : public eng::Component {
 public:
  static constexpr float kFadeLength = 0.2f;  ///< seconds of game time

  std::string soundOn = "sound";  ///< icon sprites
  std::string soundOff = "sound-off";
  std::string vibrationOn = "vibration";
  std::string vibrationOff = "vibration-off";
  eng::Ref<eng::Button> soundButton;      ///< the sound switch
  eng::Ref<eng::Button> vibrationButton;  ///< the vibration switch
  eng::Ref<eng::Image> underlayImage;     ///< the panel's background
  eng::Ref<eng::Image> settings;          ///< the gear button's image (a Button on its object)
  eng::Ref<eng::Image> sound;             ///< sound icon
  eng::Ref<eng::Image> vibration;         ///< vibration icon
  bool settingsOpened = false;

  /// The panel's root: its group fades with the panel, so everything on the
  /// panel fades together, and the root is switched off while closed.
  eng::Ref<eng::CanvasGroup> panel;
  /// Sliding switches that show the two settings (may be null).
  eng::Ref<eng::Toggle> soundSwitch;
  eng::Ref<eng::Toggle> vibrationSwitch;

  void Start() override;
  void OnDestroy() override;

  /// Icons, switches and the haptics switch from the stored settings.
  void Init();
  /// The gear: opens or closes the panel.
  void OnClickOnSettings();
  void OnSoundClick();
  void OnVibrationClick();
  void ShowSettingsButton();
  /// Hides the gear and closes the panel.
  void HideSettingsButton();

  /// The panel's opacity now (0 closed, 1 open).
  float alpha() const { return alpha_; }

 private:
  void OnLevelStartLoading(int level);
  void ApplyVibration(bool on);
  void ShowSound(bool on);
  void ShowVibration(bool on);
  void SetAlpha(float a);
  void SetPanelShown(bool shown);
  void StartFade(bool open);
  eng::Routine OpenClose(bool open);

  eng::RoutineHandle fade_;
  float alpha_ = 0.0f;
  bool subscribed_ = false;
};
