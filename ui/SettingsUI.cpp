/*
 * Shows the saved sound and vibration settings as icons and switches, writes clicks back to them,
 * and fades the panel open or shut. A click stores the flipped value and redraws from the stored
 * cell; for vibration, the cell's change event also drives the haptics. settingsOpened holds the
 * wanted state, while StartFade and the OpenClose routine bring opacity and object activity to it,
 * with fade_ as the handle of the routine under way.
 */
#include "ui/SettingsUI.h"

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/platform/Haptics.h"
#include "persistence/SLS.h"
#include "persistence/SaveLoadSystem.h"

ENG_COMPONENT(SettingsUI, f("soundOn", &SettingsUI::soundOn); f("soundOff", &SettingsUI::soundOff);
              f("vibrationOn", &SettingsUI::vibrationOn);
              f("vibrationOff", &SettingsUI::vibrationOff);
              f("soundButton", &SettingsUI::soundButton);
              f("vibrationButton", &SettingsUI::vibrationButton);
              f("underlayImage", &SettingsUI::underlayImage); f("settings", &SettingsUI::settings);
              f("sound", &SettingsUI::sound); f("vibration", &SettingsUI::vibration);
              f("settingsOpened", &SettingsUI::settingsOpened); f("panel", &SettingsUI::panel);
              f("soundSwitch", &SettingsUI::soundSwitch);
              f("vibrationSwitch", &SettingsUI::vibrationSwitch););

void SettingsUI::Start() {
  if (soundButton) soundButton->onClick.Add<&SettingsUI::OnSoundClick>(this);
  if (vibrationButton) vibrationButton->onClick.Add<&SettingsUI::OnVibrationClick>(this);
  if (settings)
    if (auto* gear = settings->gameObject().GetComponent<eng::Button>())
      gear->onClick.Add<&SettingsUI::OnClickOnSettings>(this);
  // Listening to the stored value rather than to the button lets a change made elsewhere reach the
  // haptics too.
  SLS::Data().Settings.VibrationEnabled.OnValueChanged.Add<&SettingsUI::ApplyVibration>(this);
  if (GameC* game = GameC::InstanceOrNull()) {
    game->StartRun.Add<&SettingsUI::HideSettingsButton>(this);
    game->OnLevelStartLoading.Add<&SettingsUI::OnLevelStartLoading>(this);
  }
  subscribed_ = true;
  // Closed at start, whatever the scene shows.
  SetAlpha(settingsOpened ? 1.0f : 0.0f);
  SetPanelShown(settingsOpened);
  Init();
}

void SettingsUI::OnDestroy() {
  // Start sets subscribed_ after its subscriptions, so a panel destroyed before it started has
  // nothing to remove.
  if (!subscribed_) return;
  if (soundButton) soundButton->onClick.Remove<&SettingsUI::OnSoundClick>(this);
  if (vibrationButton) vibrationButton->onClick.Remove<&SettingsUI::OnVibrationClick>(this);
  if (settings)
    if (auto* gear = settings->gameObject().GetComponent<eng::Button>())
      gear->onClick.Remove<&SettingsUI::OnClickOnSettings>(this);
  // Goes through SaveLoadSystem with null checks, because the save system or its data may already
  // be gone when the panel is destroyed.
  if (SaveLoadSystem* save = SaveLoadSystem::InstanceOrNull())
    if (save->Data())
      save->Data()->Settings.VibrationEnabled.OnValueChanged.Remove<&SettingsUI::ApplyVibration>(
          this);
  if (GameC* game = GameC::InstanceOrNull()) {
    game->StartRun.Remove<&SettingsUI::HideSettingsButton>(this);
    game->OnLevelStartLoading.Remove<&SettingsUI::OnLevelStartLoading>(this);
  }
}

void SettingsUI::Init() {
  const SettingsData& s = SLS::Data().Settings;
  ShowSound(s.SoundEnabled.Value());
  ShowVibration(s.VibrationEnabled.Value());
  // Applied here from the stored value, without waiting for a change to call ApplyVibration.
  eng::haptics::SetEnabled(s.VibrationEnabled.Value());
}

void SettingsUI::OnClickOnSettings() {
  // The flag flips at the click, not at the end of the fade, so a second click during a fade asks
  // for the opposite state.
  settingsOpened = !settingsOpened;
  StartFade(settingsOpened);
}

void SettingsUI::OnSoundClick() {
  auto& cell = SLS::Data().Settings.SoundEnabled;
  cell.SetValue(!cell.Value());
  ShowSound(cell.Value());
}

void SettingsUI::OnVibrationClick() {
  auto& cell = SLS::Data().Settings.VibrationEnabled;
  cell.SetValue(!cell.Value());  // the haptics switch follows through ApplyVibration
  ShowVibration(cell.Value());
}

void SettingsUI::ShowSettingsButton() {
  if (settings) settings->gameObject().SetActive(true);
}

void SettingsUI::HideSettingsButton() {
  if (settings) settings->gameObject().SetActive(false);
  // Set outright rather than toggled, so the panel ends closed whatever its state was, and the
  // next gear click opens it.
  settingsOpened = false;
  StartFade(false);
}

void SettingsUI::OnLevelStartLoading(int) {
  ShowSettingsButton();
}

void SettingsUI::ApplyVibration(bool on) {
  eng::haptics::SetEnabled(on);
}

void SettingsUI::ShowSound(bool on) {
  if (sound) sound->sprite = on ? soundOn : soundOff;
  if (soundSwitch) soundSwitch->SetIsOn(on);
}

void SettingsUI::ShowVibration(bool on) {
  if (vibration) vibration->sprite = on ? vibrationOn : vibrationOff;
  if (vibrationSwitch) vibrationSwitch->SetIsOn(on);
}

void SettingsUI::SetAlpha(float a) {
  // Kept apart from the widgets, which may all be null, so that alpha() can still report the
  // opacity.
  alpha_ = a;
  if (sound) sound->SetAlpha(a);
  if (vibration) vibration->SetAlpha(a);
  if (soundButton)
    if (auto* img = soundButton->gameObject().GetComponent<eng::Image>()) img->SetAlpha(a);
  if (vibrationButton)
    if (auto* img = vibrationButton->gameObject().GetComponent<eng::Image>()) img->SetAlpha(a);
  if (underlayImage) underlayImage->SetAlpha(a);
  if (panel) panel->alpha = a;
}

void SettingsUI::SetPanelShown(bool shown) {
  if (vibrationButton) vibrationButton->gameObject().SetActive(shown);
  if (soundButton) soundButton->gameObject().SetActive(shown);
  if (panel) panel->gameObject().SetActive(shown);
}

void SettingsUI::StartFade(bool open) {
  // Two routines at once would write opposing opacities, and a closing one could switch off a
  // panel that was just reopened.
  if (fade_) StopCoroutine(fade_);
  // Cleared before the inactive branch, so its early return leaves no handle to a stopped routine.
  fade_ = {};
  if (!gameObject().activeInHierarchy()) {  // no routine can run: jump to the end
    SetAlpha(open ? 1.0f : 0.0f);
    SetPanelShown(open);
    return;
  }
  fade_ = StartCoroutine(OpenClose(open));
}

eng::Routine SettingsUI::OpenClose(bool open) {
  float t = 0.0f;
  // Objects go on before the first step of opening and off after the last step of closing, so the
  // fade itself can be seen.
  if (open) SetPanelShown(true);
  while (t < kFadeLength) {
    t += eng::GameTime().deltaTime;
    SetAlpha(open ? t / kFadeLength : 1.0f - t / kFadeLength);
    co_await eng::NextFrame();
  }
  // The loop seldom lands on the exact end: with frames of 0.08 s, t runs 0.08, 0.16, 0.24 and
  // opening sets 0.4, 0.8, 1.2. This puts the final value right.
  SetAlpha(open ? 1.0f : 0.0f);
  if (!open) SetPanelShown(false);
  // Forgets the finished routine, so the next StartFade does not try to stop it.
  fade_ = {};
}
