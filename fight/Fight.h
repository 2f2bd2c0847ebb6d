#pragma once
// What the duel and the boss fight share: the two health bars (a front fill
// that drops at once and a trailing fill that drains after it), the runner
// and the enemy they find, and the rule that a fight acts only between its
// start and its end.

#include <functional>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

class Player;
class Boss;

class Fight : public eng::Component {
 public:
  eng::Ref<eng::Transform> playerHPCont;  ///< the runner's bar, hidden outside the fight
  eng::Ref<eng::Transform> bossHPCont;    ///< the enemy's bar
  eng::Ref<eng::Image> playerHP;
  eng::Ref<eng::Image> bossHP;
  eng::Ref<eng::Image> playerHPBG;         ///< trailing fill behind playerHP
  eng::Ref<eng::Image> bossHPBG;           ///< trailing fill behind bossHP
  float healthBarFillTime = 0.5f;          ///< seconds of the first fill and of a trailing drain
  eng::Ref<eng::Animator> playerAnimator;  ///< the skin worn (refreshed at every use)
  eng::Ref<eng::Animator> bossAnimator;
  eng::Ref<Player> player;  ///< on this object
  eng::Ref<Boss> boss;      ///< the one active enemy
  bool isEnd = false;       ///< the fight is decided; never cleared

  /// Decides the fight or starts its next step.
  virtual void FightMoves() = 0;
  /// The runner changed skins: the fight drives the new skin.
  void SkinReset();
  bool IsFighting() const { return started_ && !isEnd; }

  void Awake() override;

 protected:
  /// Once per fight: shows both bars and fills them to 1, then FightMoves.
  bool BeginFight(const char* moment);
  /// The enemy's blow lands on the runner: "Hit", the front bar drops by
  /// `power`, the trailing bar drains from its own fill, then FightMoves; the
  /// camera shakes at once.
  void RunnerTakesBlow(float power);
  /// A punch lands on the enemy: the front bar drops by `power`, the trailing
  /// bar drains to the same mark; `then` runs once it has.
  void EnemyTakesBlow(float power, std::function<void()> then);
  /// The runner and the enemy, once both exist (the enemy may be made after the runner).
  void FindParts();
  eng::Animator* PlayerAnim();
  eng::Animator* BossAnim();
  float RunnerFill() const { return playerHP ? playerHP->fillAmount : 0.0f; }
  float EnemyFill() const { return bossHP ? bossHP->fillAmount : 0.0f; }
  void ShowBars(bool on);
  /// A fight moment in the trace, with both bars.
  void Moment(const char* name) const;

 private:
  bool started_ = false;
};
