#pragma once
// Hazards: track objects that kill the runner on contact unless it rages, in
// which case the runner smashes them (its punch, a camera shake, and the
// hazard is gone for the rest of the level; a HazardBreak under it throws its
// pieces about as it goes). Obstacle holds the contact rule;
// the kinds only add their movement, all made of endless tweens:
//   Obstacle1     a blade spinning about the world up axis and sliding to an end point and back;
//   Obstacle2     a pendulum swinging between +maxAngle and -maxAngle about its local forward axis;
//   ObstacleSaw   a saw spinning about its local forward axis on a rail, sliding back and forth.
// When first run a hazard starts the movement that always runs (spinning),
// then, if movable, the sliding or swinging one.
//
// The trigger volume may sit on a moving part: with a kinematic Rigidbody on
// the hazard's object, the part's contacts reach the Obstacle there.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class Obstacle : public eng::Component {
 public:
  bool movable = true;  ///< whether the sliding or swinging movement runs

  /// The sliding or swinging movement (none in the base).
  virtual void StartMove() {}
  /// The movement that always runs, such as spinning (none in the base).
  virtual void StartMoveAlways() {}

  void Start() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

class Obstacle1 : public Obstacle {
 public:
  eng::Ref<eng::Transform> rotationTransform;
  float rotateTime = 1.0f;  ///< seconds of one turn
  eng::Ref<eng::Transform> endPoint;
  float moveTime = 2.0f;  ///< seconds of one way

  void StartMove() override;
  void StartMoveAlways() override;
};

class Obstacle2 : public Obstacle {
 public:
  eng::Ref<eng::Transform> rotationTransform;
  float maxAngle = 90.0f;      ///< degrees to each side
  float animationTime = 1.5f;  ///< seconds of one swing

  void StartMove() override;
};

class ObstacleSaw : public Obstacle {
 public:
  eng::Ref<eng::Transform> rotateTransform;
  float rotateTime = 0.5f;  ///< seconds of one turn
  eng::Ref<eng::Transform> moveTransform;
  eng::Ref<eng::Transform> endPosition;
  float moveTime = 1.5f;  ///< seconds of one way

  void StartMove() override;
  void StartMoveAlways() override;
};
