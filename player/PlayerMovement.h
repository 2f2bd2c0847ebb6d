#pragma once
// The runner's forward run and sideways steering, one step per physics step.
//
// Once the run has started the runner advances along +z at VInput x
// ForwardSpeed and moves sideways at a speed set by how far the finger moved
// during the last rendered frame. The body turns (yaw only) toward its heading,
// within TurnMaxAngle to either side; the turn is only visual: the mover is
// always moved along the world axes, pressed down at 4 units per second.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/CharacterController.h"

class PlayerInput;

class PlayerMovement : public eng::Component {
 public:
  float SideSpeed = 6.0f;        ///< sideways speed per pixel of drag per frame (units/s/px)
  float ForwardSpeed = 3.0f;     ///< units per second (the rage mode raises it for a while)
  float TurnSmoothTime = 0.01f;  ///< smoothing time of the heading, seconds
  float TurnModifier = 0.2f;     ///< drag pixels to the sideways part of the heading vector
  float TurnMaxAngle = 45.0f;    ///< largest heading to either side, degrees
  float VInput = 1.0f;           ///< forward input: always full
  eng::Ref<eng::CharacterController> characterMover;  ///< the runner's kinematic capsule

  static constexpr float MaxSpeedX = 30.0f;  ///< bound on the sideways speed, units per second

  /// True while the run is on. The move to the finish fight clears it.
  bool runStarted = false;

  /// Switches the run on (GameC's StartRun).
  void StartRun();
  /// Switches the run off (the death routine).
  void StopMove();
  /// One steering step; the physics step calls it.
  void Move();

  /// Critically damped smoothing of an angle (degrees) toward `target` along
  /// the shortest arc, carrying the angular velocity in `velocity`; no speed limit.
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float deltaTime);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  float turnSmoothVelocity = 0.0f;  // degrees per second, kept between steps
  eng::Ref<PlayerInput> input;
};
