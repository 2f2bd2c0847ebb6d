#pragma once
// The finale of an ordinary level: while the duel runs, every tap adds to a
// hit power that drains with game time. When the fight is over the power
// freezes, and TotalPower, the frozen hit power times the power the runner
// brought to the finish, decides how far the beaten enemy flies and where the
// walls stand.
//
// Per frame of a running finale the tap is counted before the drain, so with
// the defaults two taps a second hold the power and seven quick taps fill it.
// The stop comes one routine check (a frame) after the fight's end, and a
// level load ends a finale that is still waiting.

#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class FinaleController : public MonoSingleton<FinaleController> {
 public:
  float tapPower = 0.15f;           ///< hit power added by one tap
  float powerDecreaseSpeed = 0.3f;  ///< hit power lost per second of game time

  eng::Event<> OnStartFinale;
  eng::Event<> OnStopFinale;
  eng::Event<float> OnHitPowerUpdate;  ///< every frame of a running finale

  bool finaleStarted = false;  ///< taps count and the power drains
  bool canStartFinale = true;  ///< no finale has run in this level yet
  bool finalFinish = false;    ///< the fight has ended
  float levelPower = 0.0f;     ///< the runner's power at the finish, 0 to 1
  float hitPower = 0.0f;       ///< 0 to 1

  float HitPower() const { return hitPower; }
  void SetHitPower(float value);
  /// hitPower × levelPower, 0 to 1.
  float TotalPower() const { return hitPower * levelPower; }

  /// Starts the finale with the runner's power, once per level.
  void StartFinale(float powerLevel);
  void StopFinale();
  /// The fight has ended: the finale stops at its next check.
  void FinaleFinished();
  /// A new level: ready for a new finale, power back to 0.
  void OnLevelLoaded(int level);
  /// A tap this frame adds tapPower.
  void UserTap();
  /// One drain step of the frame's game time.
  void PowerDecrease();

  void Start() override;
  void Update() override;

 private:
  eng::Routine FinaleRoutine();

  eng::RoutineHandle routine_;
};
