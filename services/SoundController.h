#pragma once
// The game's sounds: which sound plays when. It listens to the controller's
// events, the run's moments (rage, death, a hazard smashed, the boss stunned),
// the coins, every button press and the shop's wheel, and plays them through
// the engine's mixer; the music loops while the runner runs.
//
// Picking up power-ups and portals of one element in a row raises the pitch a
// step of a major scale each time, up to an octave; another element starts the
// chain again at the bottom. The sound switch (SettingsData.SoundEnabled)
// silences everything at once, from the first frame when stored off; in the
// background the game is silent.

#include <string>
#include <string_view>

#include "core/GameC.h"
#include "core/PowerType.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Trace.h"
#include "engine/audio/Mixer.h"
#include "persistence/SaveLoadSystem.h"
#include "shop/ShopUI.h"

class SoundController : public eng::Component {
 public:
  std::string folder = "sounds";  ///< under the assets folder (or a full path)
  std::string music = "Music";    ///< the run's loop
  float musicVolume = 0.45f;      ///< against the sounds, 0 to 1

  /// The pitch of the n-th pick-up (0 = first) of a chain of one element.
  static float ChainPitch(int n);

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  const eng::audio::Mixer& mixer() const { return mixer_; }
  int chainLength() const { return chain_; }

 private:
  void Play(const char* name, float pitch = 1.0f) { mixer_.Play(name, pitch); }
  void PickUp(const char* sound, PowerType power);
  void OnMoment(std::string_view kind, const eng::TraceFields& fields);
  void OnCoins(int coins);
  void OnSoundSwitch(bool on);
  void OnLevelEnd(bool) { mixer_.StopMusic(); }
  void OnLevelStartLoading(int);

  eng::audio::Mixer mixer_;
  eng::Ref<GameC> game_;
  eng::Ref<SaveLoadSystem> save_;
  eng::Ref<ShopUI> shop_;
  bool hooked_ = false;
  PowerType chainPower_ = PowerType::Fire;
  int chain_ = 0;
  int coins_ = 0;
};
