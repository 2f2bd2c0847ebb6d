#pragma once
// The enemy waiting at the end of every level: the opponent of the duel on an
// ordinary level and of the boss fight on a boss level. It flinches at every
// landed punch; knocked out, it floats and flies along the multiplier
// platform (farther and slower the higher the finale's TotalPower) with the
// camera behind it, and crashing into a wall it goes limp and wins the level
// winDelay later.
//
// One knock-out and one crash per level: a dragon's strike and a finishing
// punch both knock it out, and a flight may pass two walls, but it flies once
// and the level is won once. A flight that meets no wall still wins the level
// winDelay after it ends.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/RagdollHandler.h"

class Boss : public eng::Component {
 public:
  eng::Ref<eng::Animator> anim;
  eng::Ref<RagdollHandler> ragdoll;
  eng::Ref<eng::Collider> mainCollider;       ///< off once the ragdoll takes over
  eng::Ref<eng::ParticleSystem> windLines;    ///< speed lines while it flies
  float maxFlyLength = 494.0f;                ///< units flown at TotalPower 1
  float minFlyLength = 88.0f;                 ///< units flown at TotalPower 0
  float minFlyTime = 1.0f;                    ///< seconds of flight at TotalPower 0
  float maxFlyTime = 4.0f;                    ///< seconds of flight at TotalPower 1
  glm::vec3 cameraOffset{0.0f, 5.0f, -9.0f};  ///< camera offset while following it
  float winDelay = 1.5f;                      ///< seconds from the wall crash to the won level

  static constexpr const char* FloatingState = "Base Layer.Floating";

  glm::vec3 CameraOffset() const { return cameraOffset; }
  /// Knocked out and flying (or already crashed).
  bool IsKnockedOut() const { return knockedOut_; }
  /// It has crashed into a wall.
  bool HasHitWall() const { return wallHit_; }

  /// A landed punch: "Hit".
  void TakeDamage();
  /// The knock-out: the flight along the platform, the camera behind it.
  void Dead();
  /// The crash into a wall: ragdoll, then the won level.
  void WallHit();

  /// Flight length and time for a finale result p (clamped to 0..1).
  float FlyLength(float p) const;
  float FlyTime(float p) const;

  /// The one active enemy of the loaded scenes, or null.
  static Boss* FindActive();

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Routine SetTarget();
  eng::Routine WinAfter(float delay);
  void Land();

  bool knockedOut_ = false;
  bool wallHit_ = false;
  bool winScheduled_ = false;
  bool subscribed_ = false;
  eng::Tween flight_;
};
