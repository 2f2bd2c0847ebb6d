// Which sound the game plays when: pick-up chains, the fights' events, the
// run's moments, coins, presses; the sound switch and the background.

#include "services/SoundController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "persistence/SLS.h"
#include "tests/support/CaseName.h"
#include "tests/support/GameCore.h"

namespace {

// Causes something in the game, such as a raised event, a traced moment, a changed saved value or
// a pressed widget, and reads from the "sound" trace lines what was started. SoundRig builds the
// scene in a fixed order: world, game core, stored sound switch, controller, one frame, and last a
// cleared trace, so that Played lists what the test itself caused. Moments reach the controller
// through the engine's trace, which is why writing a line there is enough to trigger a sound.
struct SoundRig {
  test::TestWorld world;
  test::GameCore core;
  SoundController* sounds = nullptr;

  explicit SoundRig(bool soundStoredOn = true) {
    world.Boot();
    core = test::SpawnGameCore();
    // Stored before the controller exists, so that it starts with this setting instead of being
    // told of a change.
    SLS::Data().Settings.SoundEnabled.SetValue(soundStoredOn);
    auto* go = eng::GameObject::Create("Sound");
    sounds = go->AddComponent<SoundController>();
    // Two string literals joined at compile time. The folder must be in place before the frame
    // below, in which the controller starts.
    sounds->folder = RUNNER_SOURCE_DIR "/assets/sounds";
    world.Frames(1);  // Start
    world.engine().trace.ClearCaptured();
  }
  /// The sounds started so far, "Name" or "Name@pitch" when not 1.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& l : world.TraceOf("sound")) {
      std::string s = l["name"];
      // The number is printed as traced, where it is already rounded: two semitones are 1.12246
      // and show as 1.122, four are 1.25992 and show as 1.26.
      if (l["pitch"].get<double>() != 1.0) s += "@" + l["pitch"].dump();
      out.push_back(s);
    }
    return out;
  }
  void Moment(const char* name) { world.engine().trace.Write("moment", {{"name", name}}); }
};

TEST(SoundController, ChainPitchClimbsAMajorScaleToTheOctaveAndStays) {
  // Semitones above the base note for chain steps 0 to 9. Step 4 is 7 semitones, 2^(7/12) or about
  // 1.498; step 7 is 12 semitones, a pitch of 2, and steps 8 and 9 stay there.
  const float semitones[] = {0, 2, 4, 5, 7, 9, 11, 12, 12, 12};
  for (int n = 0; n < 10; ++n)
    EXPECT_NEAR(SoundController::ChainPitch(n), std::pow(2.0f, semitones[n] / 12.0f), 1e-5f) << n;
}

TEST(SoundController, PickUpsOfOneElementRiseAndAnotherElementStartsAgain) {
  SoundRig r;
  GameC& g = *r.core.game;
  g.OnPowerupPickup.Raise(PowerType::Water);
  g.OnPowerupPickup.Raise(PowerType::Water);
  g.OnPortalPickup.Raise(PowerType::Water);  // a portal of the same element goes on climbing
  g.OnPowerupPickup.Raise(PowerType::Fire);
  g.OnPowerupPickup.Raise(PowerType::Fire);
  // Water had climbed to its third step before, but Fire ended that chain, so this one plays at
  // pitch 1 again.
  g.OnPowerupPickup.Raise(PowerType::Water);
  EXPECT_EQ(r.Played(), (std::vector<std::string>{"Pickup", "Pickup@1.122", "Portal@1.26", "Pickup",
                                                  "Pickup@1.122", "Pickup"}));
}

struct Cue {
  const char* what;
  // The table is built before a test runs, so the action is stored here and gets its rig inside
  // the test body.
  std::function<void(SoundRig&)> make;
  // An empty list means that the action must stay silent, as FinaleStart does.
  std::vector<std::string> sounds;
};
void PrintTo(const Cue& c, std::ostream* os) {
  *os << c.what;
}

class SoundCue : public ::testing::TestWithParam<Cue> {};

TEST_P(SoundCue, PlaysItsSound) {
  SoundRig r;
  GetParam().make(r);
  EXPECT_EQ(r.Played(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundCue,
    ::testing::Values(
        Cue{"demon punched", [](SoundRig& r) { r.core.game->AttackOnRun.Raise(); }, {"DemonPunch"}},
        Cue{"runner's blow lands",
            [](SoundRig& r) { r.core.game->OnPlayerAttack.Raise(); },
            {"Punch"}},
        Cue{"enemy's blow lands", [](SoundRig& r) { r.core.game->OnBossAttack.Raise(); }, {"Blow"}},
        Cue{"boss heavy strike",
            [](SoundRig& r) { r.core.game->OnBossHeavy.Raise(); },
            {"HeavyStrike"}},
        Cue{"wall hit", [](SoundRig& r) { r.core.game->WallHit.Raise(); }, {"WallBreak"}},
        Cue{"run starts", [](SoundRig& r) { r.core.game->StartRun.Raise(); }, {"Music"}},
        Cue{"rage",
            [](SoundRig& r) {
              r.Moment("RageStart");
              r.Moment("RageEnd");
            },
            {"RageStart", "RageEnd"}},
        Cue{"hazard smashed", [](SoundRig& r) { r.Moment("HazardSmashed"); }, {"HazardSmash"}},
        Cue{"death", [](SoundRig& r) { r.Moment("Death"); }, {"Death"}},
        Cue{"boss stunned", [](SoundRig& r) { r.Moment("BossFightWon"); }, {"Stun"}},
        Cue{"other moments", [](SoundRig& r) { r.Moment("FinaleStart"); }, {}},
        Cue{"coins paid, then spent",
            [](SoundRig&) {
              // The rise to 45 plays the sound; the fall to 5 is spending and adds nothing to the
              // list.
              SLS::Data().Game.Coins.SetValue(45);
              SLS::Data().Game.Coins.SetValue(5);
            },
            {"Coins"}},
        Cue{"button and toggle pressed",
            [](SoundRig& r) {
              auto* b = test::Spawn<eng::Button>("B");
              auto* t = test::Spawn<eng::Toggle>("T");
              eng::PointerEventData e;
              // Button and toggle share one sound, so the three clicks give two entries.
              b->OnPointerClick(e);
              t->OnPointerClick(e);
              b->interactable = false;
              b->OnPointerClick(e);  // a locked button does nothing, silently
              r.world.Frames(1);
            },
            {"Button", "Button"}}),
    test::PrintedName());

TEST(SoundController, TheMusicLoopsFromTheStartOfTheRunUntilDeath) {
  SoundRig r;
  r.core.game->StartRun.Raise();
  // Checked by name on the mixer, since Played lists starts and can't show that the loop ended.
  EXPECT_EQ(r.sounds->mixer().music(), "Music");
  r.Moment("Death");
  EXPECT_EQ(r.sounds->mixer().music(), "");
}

TEST(SoundController, StoredOffNothingPlaysNotEvenTheMusic) {
  SoundRig r(false);
  GameC& g = *r.core.game;
  g.StartRun.Raise();
  g.OnPowerupPickup.Raise(PowerType::Water);
  g.WallHit.Raise();
  r.Moment("RageStart");
  SLS::Data().Game.Coins.SetValue(100);
  EXPECT_TRUE(r.Played().empty());
  // Switched on mid-run: the run's music comes in, and sounds play again.
  SLS::Data().Settings.SoundEnabled.SetValue(true);
  // The switch itself brought the music in, which is why it stands before this hit. The pick-up,
  // hit, rage and coins that fell silent earlier are not made up for.
  g.WallHit.Raise();
  EXPECT_EQ(r.Played(), (std::vector<std::string>{"Music", "WallBreak"}));
  SLS::Data().Settings.SoundEnabled.SetValue(false);
  EXPECT_FALSE(r.sounds->mixer().MusicPlaying());
}

TEST(SoundController, InTheBackgroundNothingPlays) {
  SoundRig r;
  r.world.engine().ApplicationPause(true);
  r.core.game->WallHit.Raise();
  r.core.game->OnPowerupPickup.Raise(PowerType::Rock);
  EXPECT_TRUE(r.Played().empty());
  r.world.engine().ApplicationPause(false);
  // Sounds from the pause are dropped, not queued: the list holds a single WallBreak, the one from
  // this hit.
  r.core.game->WallHit.Raise();
  EXPECT_EQ(r.Played(), (std::vector<std::string>{"WallBreak"}));
}

TEST(SoundController, GoneItHearsNothingMore) {
  SoundRig r;
  eng::Destroy(&r.sounds->gameObject());
  // The destruction is carried out as the frame runs; without it the controller would still be
  // listening.
  r.world.Frames(1);
  // A moment, a press and a game event reach the controller by different routes. It has to let go
  // of all three, or a callback would land on a destroyed object.
  r.Moment("Death");
  auto* b = test::Spawn<eng::Button>("B");
  eng::PointerEventData e;
  b->OnPointerClick(e);
  r.core.game->WallHit.Raise();
  EXPECT_TRUE(r.Played().empty());
}

}  // namespace
