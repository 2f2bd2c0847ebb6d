/*
 * Turns game events into mixer calls. Start reads the saved switch and coin count, opens the
 * mixer, then subscribes to the controller, the shop's wheel, the trace and the shared press
 * event; OnDestroy takes the subscriptions back and closes the mixer. The rage, hazard, death and
 * boss-win sounds come from the trace's "moment" records, which OnMoment matches by name.
 */
#include "services/SoundController.h"

#include <cmath>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/ui/Selectable.h"
#include "persistence/SLS.h"

ENG_COMPONENT(SoundController, f("folder", &SoundController::folder);
              f("music", &SoundController::music);
              f("musicVolume", &SoundController::musicVolume););

namespace {

// Semitones above the first pick-up: a major scale up to the octave, then it stays there.
constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11, 12};
constexpr int kScaleSteps = static_cast<int>(sizeof(kScale) / sizeof(kScale[0]));

}  // namespace

float SoundController::ChainPitch(int n) {
  // Clamped to the table, so a negative n gives the first step and long chains stay at the octave.
  // Each semitone multiplies the pitch by the twelfth root of 2: n = 4 is 7 semitones, about
  // 1.498, and n = 7 or more is 12, which gives 2.
  const int step = n < 0 ? 0 : (n >= kScaleSteps ? kScaleSteps - 1 : n);
  return std::pow(2.0f, static_cast<float>(kScale[step]) / 12.0f);
}

void SoundController::Start() {
  eng::Engine& engine = eng::Current();
  mixer_.musicVolume = musicVolume;
  // The switch first: stored off, nothing is heard from the first sound on.
  save_ = SaveLoadSystem::InstanceOrNull();
  if (save_ && save_->Data()) {
    SaveLoadData& data = *save_->Data();
    mixer_.SetMuted(!data.Settings.SoundEnabled.Value());
    // The starting count is taken before subscribing, so the first change is compared with the
    // saved amount and not with 0.
    coins_ = data.Game.Coins.Value();
    data.Settings.SoundEnabled.OnValueChanged.Add<&SoundController::OnSoundSwitch>(this);
    data.Game.Coins.OnValueChanged.Add<&SoundController::OnCoins>(this);
  }
  // An absolute folder replaces the assets folder in this join, which is what lets `folder` be a
  // full path.
  mixer_.Open((std::filesystem::path(engine.config().assetsDir) / folder).string());

  game_ = GameC::InstanceOrNull();
  if (GameC* g = game_.get()) {
    g->OnLevelStartLoading.Add<&SoundController::OnLevelStartLoading>(this);
    g->OnLevelEnd.Add<&SoundController::OnLevelEnd>(this);
    // A lambda can't be named again for removal, so each one is registered with `this` as its
    // owner, and OnDestroy clears it with RemoveAll(this). A new lambda hook needs a matching line
    // there.
    g->StartRun.Add([this] { mixer_.PlayMusic(music); }, this);
    g->OnPowerupPickup.Add([this](PowerType p) { PickUp("Pickup", p); }, this);
    g->OnPortalPickup.Add([this](PowerType p) { PickUp("Portal", p); }, this);
    g->AttackOnRun.Add([this] { Play("DemonPunch"); }, this);
    g->OnPlayerAttack.Add([this] { Play("Punch"); }, this);
    g->OnBossAttack.Add([this] { Play("Blow"); }, this);
    g->OnBossHeavy.Add([this] { Play("HeavyStrike"); }, this);
    g->WallHit.Add([this] { Play("WallBreak"); }, this);
  }
  shop_ = engine.FindObjectOfType<ShopUI>(true);
  if (ShopUI* s = shop_.get()) s->OnWheelMove.Add([this] { Play("Wheel"); }, this);
  engine.trace.onWrite.Add(
      [this](std::string_view kind, const eng::TraceFields& fields) { OnMoment(kind, fields); },
      this);
  eng::Selectable::onAnyClick.Add([this](eng::Selectable&) { Play("Button"); }, this);
  hooked_ = true;
}

void SoundController::OnDestroy() {
  // Still false when Start never ran; there is then nothing to take back, and only the mixer is
  // closed.
  if (hooked_) {
    // The trace and the press event outlive this component; the boot scene's
    // controller and save system may not.
    eng::Current().trace.onWrite.RemoveAll(this);
    eng::Selectable::onAnyClick.RemoveAll(this);
    if (GameC* g = game_.get()) {
      g->OnLevelStartLoading.Remove<&SoundController::OnLevelStartLoading>(this);
      g->OnLevelEnd.Remove<&SoundController::OnLevelEnd>(this);
      for (auto* e : {&g->StartRun, &g->AttackOnRun, &g->OnPlayerAttack, &g->OnBossAttack,
                      &g->OnBossHeavy, &g->WallHit})
        e->RemoveAll(this);
      g->OnPowerupPickup.RemoveAll(this);
      g->OnPortalPickup.RemoveAll(this);
    }
    if (ShopUI* s = shop_.get()) s->OnWheelMove.RemoveAll(this);
    if (SaveLoadSystem* s = save_.get(); s && s->Data()) {
      s->Data()->Settings.SoundEnabled.OnValueChanged.Remove<&SoundController::OnSoundSwitch>(this);
      s->Data()->Game.Coins.OnValueChanged.Remove<&SoundController::OnCoins>(this);
    }
    hooked_ = false;
  }
  mixer_.Close();
}

void SoundController::OnApplicationPause(bool paused) {
  mixer_.SetPaused(paused);
}

void SoundController::PickUp(const char* sound, PowerType power) {
  // Power-ups and portals share one chain. Two Fire pick-ups and then another element give lengths
  // 1, 2, 1, so pitches 1.0, about 1.122 and 1.0.
  if (chain_ > 0 && power == chainPower_) {
    ++chain_;
  } else {
    chainPower_ = power;
    chain_ = 1;
  }
  Play(sound, ChainPitch(chain_ - 1));
}

void SoundController::OnLevelStartLoading(int) {
  mixer_.StopMusic();
  // A length of 0 means no chain: the next pick-up sounds at pitch 1.0 whatever element
  // chainPower_ still holds.
  chain_ = 0;
}

void SoundController::OnMoment(std::string_view kind, const eng::TraceFields& fields) {
  // The trace carries other kinds as well, such as the "kit" records of PublisherKit.
  if (kind != "moment") return;
  const std::string_view name = fields.Text("name");
  if (name == "RageStart") {
    Play("RageStart");
  } else if (name == "RageEnd") {
    Play("RageEnd");
  } else if (name == "HazardSmashed") {
    Play("HazardSmash");
  } else if (name == "Death") {
    mixer_.StopMusic();
    Play("Death");
  } else if (name == "BossFightWon") {
    Play("Stun");
  }
}

void SoundController::OnCoins(int coins) {
  // Coins paid in ring; coins spent in the shop are the button's press.
  if (coins > coins_) Play("Coins");
  // Follows falls as well as rises: after spending from 100 down to 70, a gain to 80 rings because
  // it is compared with 70.
  coins_ = coins;
}

void SoundController::OnSoundSwitch(bool on) {
  mixer_.SetMuted(!on);
}
