#pragma once
// The game controller and event hub: owns the level life cycle (start-up,
// loading the current level, ending it, next, restart, next after a reward)
// and declares the callbacks through which the parts of the game talk.

#include "core/GameEvent.h"
#include "core/MonoSingleton.h"
#include "core/PowerType.h"

class GameC : public MonoSingleton<GameC> {
 public:
  static constexpr const char* ElementProgressKey = "ElementProgress";

  // Life-cycle events: only the controller raises them.
  LifecycleEvent<GameC> OnInitComplite{"OnInitComplite"};
  LifecycleEvent<GameC, int> OnLevelStartLoading{"OnLevelStartLoading"};  ///< stored level number
  LifecycleEvent<GameC, int> OnLevelLoaded{"OnLevelLoaded"};              ///< stored level number
  LifecycleEvent<GameC, bool> OnLevelEnd{"OnLevelEnd"};                   ///< the player won
  LifecycleEvent<GameC> OnLevelWin{"OnLevelWin"};
  LifecycleEvent<GameC> OnRewardSkiped{"OnRewardSkiped"};

  // Gameplay callbacks: any part may raise them.
  GameCallback<PowerType> OnPowerupPickup{"OnPowerupPickup"};
  GameCallback<PowerType> OnPortalPickup{"OnPortalPickup"};
  GameCallback<glm::vec4> OnStyleChoose{"OnStyleChoose"};  ///< the portal's main colour
  GameCallback<> OnSkinChanged{"OnSkinChanged"};
  GameCallback<> OnStartFight{"OnStartFight"};
  GameCallback<> AttackOnRun{"AttackOnRun"};
  GameCallback<> StartRun{"StartRun"};
  GameCallback<> OnPlayerAttack{"OnPlayerAttack"};
  GameCallback<> WallHit{"WallHit"};
  GameCallback<> OnFinishFight{"OnFinishFight"};
  GameCallback<> DragonKill{"DragonKill"};
  GameCallback<> OnBossAttack{"OnBossAttack"};
  GameCallback<> OnBossHeavy{"OnBossHeavy"};
  GameCallback<float> OnProgress{"OnProgress"};  ///< run progress, 0 to 1

  float scoreByLevelProgress = 0.2f;  ///< added to "ElementProgress" per win

  /// True once the level has ended, until the next load; the runner stops while it is.
  bool GameOver() const { return gameOver_; }

  /// Loads the level of the stored level number (saving first).
  void LoadLevel();
  /// Ends the current level as won or lost. Every call performs every step.
  void LevelEnd(bool playerWin);
  /// Advances the stored level, shows an interstitial, then loads.
  void NextLevel();
  /// Shows an interstitial, then loads the same level.
  void RestartLevel();
  /// After a rewarded advertisement: advances the stored level and loads at once.
  void NextAfterReward();
  void WinLevel();

  /// Claims the one level change that may be pending; false (and a log line)
  /// while another change has not reached its OnLevelLoaded yet.
  bool BeginLevelChange(const char* what);
  bool levelChangePending() const { return levelChangePending_; }

  void Start() override;

 private:
  void StartUp();
  void InvokeOnLevelLoaded();
  void UnloadLevel(bool nextLvl);

  bool gameOver_ = false;
  bool levelChangePending_ = false;
};
