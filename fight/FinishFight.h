#pragma once
// The duel that ends an ordinary level. Exchange after exchange the player
// has timeToAttack seconds to tap: a tap makes the runner punch, a window
// that runs out makes the enemy strike. A blow lands when its animation says
// so (OnPlayerAttack, OnBossAttack) and takes attackPower off the victim's
// bar; the first side whose bar is empty loses (both empty: the runner).
// OnFinishFight is raised, then the runner wins (Player::Finish) or dies.
//
// The duel acts only between OnFightStart and its end: punches and blows that
// land at any other time change nothing. It drives the animation controller
// of the skin the runner wears at that moment.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"

class Player;
class Boss;

class FinishFight : public eng::Component {
 public:
  eng::Ref<eng::Transform> playerHPCont;  ///< the runner's bar, hidden outside the fight
  eng::Ref<eng::Transform> bossHPCont;    ///< the enemy's bar
  eng::Ref<eng::Image> playerHP;
  eng::Ref<eng::Image> bossHP;
  eng::Ref<eng::Image> playerHPBG;  ///< trailing fill behind playerHP
  eng::Ref<eng::Image> bossHPBG;    ///< trailing fill behind bossHP
  float timeToAttack = 3.0f;        ///< seconds of one exchange's tap window
  float attackPower = 0.25f;        ///< share of a bar one blow takes
  float healthBarFillTime = 0.5f;   ///< seconds of the first fill and of a trailing drain
  eng::Ref<eng::Animator> playerAnimator;
  eng::Ref<eng::Animator> bossAnimator;
  eng::Ref<Player> player;
  eng::Ref<Boss> boss;
  bool isEnd = false;        ///< the duel is decided
  float currentTime = 0.0f;  ///< seconds into the current window

  /// Shows and fills the bars, then the first exchange.
  void OnFightStart();
  /// Decides the duel or starts the next exchange.
  void FightMoves();
  /// A punch lands on the enemy.
  void Attack();
  /// The enemy's blow lands on the runner.
  void PlayerTakeDamage();
  /// The runner changed skins: punches go to the new skin.
  void SkinReset();

  bool IsFighting() const { return started_ && !isEnd; }

  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  eng::Routine FightCourutine(float timeToAttack);
  eng::Animator* PlayerAnim();
  eng::Animator* BossAnim();
  void FindParts();

  bool started_ = false;
  bool subscribed_ = false;
};
