#pragma once
// The duel that ends an ordinary level. Exchange after exchange the player
// has timeToAttack seconds to tap: a tap makes the runner punch, a window
// that runs out makes the enemy strike. A blow lands when its animation says
// so (OnPlayerAttack, OnBossAttack) and takes attackPower off the victim's
// bar; the first side whose bar is empty loses (both empty: the runner).
// OnFinishFight is raised, then the runner wins (Player::Finish) or dies.

#include "engine/Routine.h"
#include "fight/Fight.h"

class FinishFight : public Fight {
 public:
  float timeToAttack = 3.0f;  ///< seconds of one exchange's tap window
  float attackPower = 0.25f;  ///< share of a bar one blow takes
  float currentTime = 0.0f;   ///< seconds into the current window

  /// Shows and fills the bars, then the first exchange.
  void OnFightStart();
  void FightMoves() override;
  /// A punch lands on the enemy.
  void Attack();
  /// The enemy's blow lands on the runner.
  void PlayerTakeDamage();

  void Start() override;
  void OnDisable() override;

 private:
  eng::Routine FightCourutine(float timeToAttack);

  bool subscribed_ = false;
};
