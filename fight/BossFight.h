#pragma once
// The fight that ends a boss level, in two phases.
//
// Evade: the boss turns to face the runner and swings a heavy strike; the
// player has timeToEvade seconds to swipe left or right, and the runner leaps
// jumpDegree around the boss in jumpTime seconds, out of the strike's line.
// A window that closes without a leap opens the next one at once. After
// evadeCounts leaps the boss is confused, and every phase from then on is a
// confused phase: taps punch it (a tap counts towards the phase's
// attackTimes when made, and again when its punch lands).
//
// The fight ends when a bar is down to one blow's worth (attackPower) or
// less, the runner's bar tested first: the runner dies, or the boss is
// stunned in slow motion with the camera on it and its stun clip wins the
// level.
//
// One phase routine runs at a time, and the fight acts only between
// OnFightStart and its end: a late punch, blow or swipe changes nothing.

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/physics/Physics.h"
#include "fight/Fight.h"
#include "player/SwipeDirection.h"

class BossFight : public Fight {
 public:
  float attackPower = 0.12f;              ///< share of a bar one blow takes; also the end threshold
  float jumpDegree = 45.0f;               ///< degrees of one leap around the boss
  float jumpTime = 1.0f;                  ///< seconds of the leap
  float timeToRotate = 1.0f;              ///< seconds the boss takes to face the runner
  float timeToEvade = 1.0f;               ///< seconds of an evade window
  float evadeCounts = 3.0f;               ///< leaps before the confused phase
  float attackTimes = 3.0f;               ///< attack count that ends a confused phase
  eng::Event<> OnEvadeStart;              ///< an evade window opens
  glm::vec3 rayOffset{0.0f, 1.0f, 0.0f};  ///< from the boss to the heavy strike's ray
  eng::RaycastHit hit;                    ///< the last heavy strike's ray
  bool needEvade = false;                 ///< a window is open: swipes leap
  bool evading = false;                   ///< a leap began in this window
  float currentEvades = 0.0f;
  float currentAttacks = 0.0f;
  bool fightStart = false;  ///< taps punch (a confused phase)

  static constexpr float HeavyRayLength = 50.0f;

  void OnFightStart();
  void FightMoves() override;
  void OnSwipeAction(SwipeDirection swipeDirection);
  /// A punch lands on the boss.
  void Attack();
  /// A blow lands on the runner.
  void PlayerTakeDamage();
  /// The heavy strike's moment of impact: a ray along the boss's front.
  void BossHeavyAttack();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  eng::Routine EvadeCourutine(float timeToEvade);
  eng::Routine JumpCourutine(float time, float jumpPosition);
  eng::Routine BossConfusedRoutine();
  void StartPhase(eng::Routine phase);
  void PhaseOver();
  void End(const char* moment);
  void Stun();

  bool subscribed_ = false;
  bool phaseRunning_ = false;
};
