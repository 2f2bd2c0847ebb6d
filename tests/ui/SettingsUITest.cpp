// The settings panel: the two stored switches and their icons, the haptics
// switch that follows the vibration setting (also after a relaunch), and the
// gear's fade in and out.

#include <gtest/gtest.h>

#include <string>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "persistence/SLS.h"
#include "tests/support/GameCore.h"
#include "tests/support/TestWorld.h"
#include "ui/SettingsUI.h"

namespace {

// Passing null as the parent leaves the object at the root; otherwise it is linked before its
// RectTransform is added.
eng::GameObject* UiObject(const std::string& name, eng::GameObject* parent) {
  eng::GameObject* go = eng::GameObject::Create(name);
  if (parent) go->transform().SetParent(&parent->transform(), false);
  go->AddComponent<eng::RectTransform>();
  return go;
}

// Each test calls Launch itself, after SetUp has booted the world, so it can first choose the
// saved text or the state of the haptics switch.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override { world.Boot(); }
  // The haptics switch is reached through free functions, not through the world, so a test that
  // turned vibration off puts it back on for whatever runs next.
  void TearDown() override { eng::haptics::SetEnabled(true); }

  /// The game core (with `savedData` as the stored text, if any) and the
  /// panel, run up to its first frame.
  void Launch(const std::string& savedData = "") {
    // Written before the core is spawned, so the saved settings are already there when it starts.
    // Without text the key stays unset, which stands for a fresh install.
    if (!savedData.empty()) world.engine().prefs().SetString("Data", savedData);
    core = test::SpawnGameCore();
    eng::GameObject* root = UiObject("Settings", nullptr);
    eng::GameObject* gearObject = UiObject("Gear", root);
    gear = gearObject->AddComponent<eng::Image>();
    gearButton = gearObject->AddComponent<eng::Button>();
    eng::GameObject* panelObject = UiObject("Panel", root);
    panel = panelObject->AddComponent<eng::CanvasGroup>();
    underlay = UiObject("Underlay", panelObject)->AddComponent<eng::Image>();
    eng::GameObject* soundObject = UiObject("Sound", panelObject);
    soundObject->AddComponent<eng::Image>();
    soundButton = soundObject->AddComponent<eng::Button>();
    soundIcon = UiObject("Icon", soundObject)->AddComponent<eng::Image>();
    soundSwitch = UiObject("Switch", soundObject)->AddComponent<eng::Toggle>();
    eng::GameObject* vibrationObject = UiObject("Vibration", panelObject);
    vibrationObject->AddComponent<eng::Image>();
    vibrationButton = vibrationObject->AddComponent<eng::Button>();
    vibrationIcon = UiObject("Icon", vibrationObject)->AddComponent<eng::Image>();

    // The references are set between adding the component and running the first frame, so code
    // that runs in that frame finds all of them filled in.
    ui = root->AddComponent<SettingsUI>();
    ui->settings = gear;
    ui->underlayImage = underlay;
    ui->soundButton = soundButton;
    ui->vibrationButton = vibrationButton;
    ui->sound = soundIcon;
    ui->vibration = vibrationIcon;
    ui->panel = panel;
    ui->soundSwitch = soundSwitch;
    world.Frames(1);
  }

  // Hands out a reference to the live settings, so a test can change a value through it as well as
  // read it.
  SettingsData& stored() { return SLS::Data().Settings; }
  bool PanelShown() const { return panel->gameObject().activeSelf(); }
  // Counts the traced haptic lines whose enabled field matches the argument; each comparison adds
  // 0 or 1. A refused pulse leaves a line too, with enabled false.
  int HapticLines(bool enabled) {
    int n = 0;
    for (auto& line : world.TraceOf("haptic")) n += line["enabled"] == enabled;
    return n;
  }

  // Declared before the core, so it is destroyed after it: members go in reverse order.
  test::TestWorld world;
  test::GameCore core;
  // Plain pointers to engine objects, null until Launch fills them; the fixture does not delete
  // them.
  SettingsUI* ui = nullptr;
  eng::Image *gear = nullptr, *underlay = nullptr, *soundIcon = nullptr, *vibrationIcon = nullptr;
  eng::Button *gearButton = nullptr, *soundButton = nullptr, *vibrationButton = nullptr;
  eng::CanvasGroup* panel = nullptr;
  eng::Toggle* soundSwitch = nullptr;
};

TEST_F(Settings, AFreshInstallShowsBothOnAndHapticPulsesPlay) {
  eng::haptics::SetEnabled(false);  // whatever it was, the stored setting decides
  Launch();
  EXPECT_EQ(soundIcon->sprite, "sound");
  EXPECT_EQ(vibrationIcon->sprite, "vibration");
  EXPECT_TRUE(soundSwitch->isOn);
  EXPECT_TRUE(eng::haptics::IsEnabled());
  EXPECT_FALSE(PanelShown()) << "closed at start";
  // Only the difference is compared, so pulses counted before this point do not matter.
  const int played = eng::haptics::PulsesPlayed();
  eng::haptics::LightImpact();
  EXPECT_EQ(eng::haptics::PulsesPlayed(), played + 1);
  EXPECT_EQ(HapticLines(true), 1);
}

TEST_F(Settings, TheVibrationSwitchIsStoredAndGatesEveryPulse) {
  Launch();
  // Raising onClick skips pointer input, and no frame runs before the checks: the stored value,
  // the icon and the haptics switch must all change within the call.
  vibrationButton->onClick.Raise();
  EXPECT_FALSE(stored().VibrationEnabled.Value());
  EXPECT_EQ(vibrationIcon->sprite, "vibration-off");
  EXPECT_FALSE(eng::haptics::IsEnabled());
  const int played = eng::haptics::PulsesPlayed();
  eng::haptics::LightImpact();
  EXPECT_EQ(eng::haptics::PulsesPlayed(), played);
  EXPECT_EQ(HapticLines(true), 0);
  // The pulse asked for while vibration is off is traced once as disabled, although the played
  // count stands still.
  EXPECT_EQ(HapticLines(false), 1);
  // Any change of the stored setting reaches the haptics switch.
  stored().VibrationEnabled.SetValue(true);
  EXPECT_TRUE(eng::haptics::IsEnabled());
}

TEST_F(Settings, VibrationOffSurvivesARelaunch) {
  Launch(
      "{\"Game\":{\"Level\":{\"value\":1}},"
      "\"Settings\":{\"SoundEnabled\":{\"value\":true},\"VibrationEnabled\":{\"value\":false}}}");
  EXPECT_EQ(vibrationIcon->sprite, "vibration-off");
  EXPECT_FALSE(eng::haptics::IsEnabled());
  eng::haptics::LightImpact();
  // The saved "off" has to reach the haptics switch during launch, with no click to carry it
  // there.
  EXPECT_EQ(HapticLines(true), 0);
}

TEST_F(Settings, TheSoundSwitchIsStoredWithItsIconAndSwitch) {
  Launch();
  soundButton->onClick.Raise();
  EXPECT_FALSE(stored().SoundEnabled.Value());
  EXPECT_EQ(soundIcon->sprite, "sound-off");
  EXPECT_FALSE(soundSwitch->isOn);
  EXPECT_TRUE(eng::haptics::IsEnabled()) << "sound leaves vibration alone";
  // The second press flips the stored value back, so the button toggles and does not merely switch
  // off.
  soundButton->onClick.Raise();
  EXPECT_TRUE(stored().SoundEnabled.Value());
  EXPECT_EQ(soundIcon->sprite, "sound");
}

TEST_F(Settings, TheGearFadesThePanelInAndOut) {
  Launch();
  gearButton->onClick.Raise();
  EXPECT_TRUE(PanelShown());
  EXPECT_TRUE(ui->settingsOpened);
  // Six frames are 0.1 s of a 0.2 s fade, so the alpha must lie strictly between its ends, with
  // the underlay and the panel showing the same value.
  world.Frames(6);
  EXPECT_GT(ui->alpha(), 0.1f);
  EXPECT_LT(ui->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(underlay->color.w, ui->alpha());
  EXPECT_FLOAT_EQ(panel->alpha, ui->alpha());
  // Sixteen frames in all, about 0.27 s, are past the end of the fade.
  world.Frames(10);
  EXPECT_FLOAT_EQ(ui->alpha(), 1.0f);
  gearButton->onClick.Raise();
  world.Frames(14);
  EXPECT_FLOAT_EQ(ui->alpha(), 0.0f);
  EXPECT_FALSE(PanelShown()) << "a closed panel cannot be pressed unseen";
  // activeSelf ignores the parents, so this holds only if the button's own object was switched
  // off, not just the panel above it.
  EXPECT_FALSE(soundButton->gameObject().activeSelf());
}

TEST_F(Settings, ASecondGearPressRestartsTheCloseFromFullOpacity) {
  Launch();
  gearButton->onClick.Raise();
  world.Frames(3);
  ASSERT_LT(ui->alpha(), 0.5f);
  gearButton->onClick.Raise();  // closing: its first frame sets about 1
  // One frame of a 0.2 s fade: 1 - 0.0167 / 0.2 is about 0.917. No frame runs after the press, so
  // the click itself makes the first step, and it counts from 1, not from the low alpha reached so
  // far.
  EXPECT_NEAR(ui->alpha(), 1.0f - (1.0f / 60.0f) / 0.2f, 1e-4f);
  world.Frames(14);
  EXPECT_FLOAT_EQ(ui->alpha(), 0.0f);
  EXPECT_FALSE(PanelShown());
}

TEST_F(Settings, TheRunHidesTheGearAndClosesThePanelTheNextLevelShowsIt) {
  Launch();
  gearButton->onClick.Raise();
  world.Frames(14);
  // The gear and the opened flag change within the event, while the panel needs the following
  // frames to fade before it is switched off.
  core.game->StartRun.Raise();
  EXPECT_FALSE(gear->gameObject().activeSelf());
  EXPECT_FALSE(ui->settingsOpened);
  world.Frames(14);
  EXPECT_FALSE(PanelShown());
  ui->ShowSettingsButton();
  EXPECT_TRUE(gear->gameObject().activeSelf());
  gearButton->onClick.Raise();
  // The run had reset the flag, so this press opens; a flag left set would turn it into another
  // close.
  EXPECT_TRUE(ui->settingsOpened) << "the next press opens";
  world.Frames(14);
  EXPECT_TRUE(PanelShown());
}

}  // namespace
