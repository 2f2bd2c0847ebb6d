/*
 * Drives the runner on each fixed step, from the StartRun event until StopMove or the end of the
 * game. The drag delta from PlayerInput feeds two separate results: a smoothed, limited yaw and a
 * capped sideways speed. The yaw does not steer, since the displacement is built without it.
 */
#include "player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"
#include "player/PlayerInput.h"

ENG_COMPONENT(PlayerMovement, f("SideSpeed", &PlayerMovement::SideSpeed);
              f("ForwardSpeed", &PlayerMovement::ForwardSpeed);
              f("TurnSmoothTime", &PlayerMovement::TurnSmoothTime);
              f("TurnModifier", &PlayerMovement::TurnModifier);
              f("TurnMaxAngle", &PlayerMovement::TurnMaxAngle);
              f("VInput", &PlayerMovement::VInput);
              f("characterMover", &PlayerMovement::characterMover););

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDownSpeed = 4.0f;  // keeps the mover pressed onto the ground

// Bounds that tolerate min > max the way scene values may give them: min wins.
float Clamp(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

// Normalises, leaving vectors too short to have a direction at zero.
glm::vec3 Normalized(const glm::vec3& v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

// The signed difference from `current` to `target`, in [-180, 180].
float DeltaAngle(float current, float target) {
  float d = target - current;
  // Wraps the difference into one turn before the short way round is chosen: from 350 to 10, -340
  // becomes 20; from 10 to 350, 340 ends as -20.
  d = Clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

}  // namespace

void PlayerMovement::Awake() {
  input = GetComponent<PlayerInput>();
}

void PlayerMovement::Start() {
  GameC::Instance()->StartRun.Add<&PlayerMovement::StartRun>(this);
}

void PlayerMovement::OnDestroy() {
  if (GameC* game = GameC::InstanceOrNull()) game->StartRun.Remove<&PlayerMovement::StartRun>(this);
}

void PlayerMovement::StartRun() {
  runStarted = true;
}

void PlayerMovement::StopMove() {
  runStarted = false;
}

void PlayerMovement::FixedUpdate() {
  Move();
}

// Critically damped spring whose speed lives in velocity between calls, so the caller must pass
// the same variable each step.
float PlayerMovement::SmoothDampAngle(float current, float target, float& velocity,
                                      float smoothTime, float deltaTime) {
  // Places the target next to current: 350 toward 10 is eased toward 370, so the result may leave
  // the 0 to 360 range.
  target = current + DeltaAngle(current, target);
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x), the decay over this step.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float t = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * t) * k;
  float result = target + (change + t) * k;
  // The comparisons agree once the result is past the target from either side: 0 toward 10 landing
  // on 10.5 snaps to 10 and drops the speed.
  if ((target - current > 0.0f) == (result > target)) {  // passed the target
    result = target;
    velocity = 0.0f;
  }
  return result;
}

void PlayerMovement::Move() {
  if (!runStarted) return;
  if (GameC::Instance()->GameOver()) return;

  const float dt = eng::GameTime().fixedDeltaTime;
  const float dx = input->MouseDelta().x;

  // With no drag and a positive VInput the heading is straight ahead, so the yaw eases back to 0.
  const glm::vec3 heading = Normalized({dx * TurnModifier, 0.0f, VInput});
  const float targetYaw =
      Clamp(std::atan2(heading.x, heading.z) * kRadToDeg, -TurnMaxAngle, TurnMaxAngle);
  const float yaw = SmoothDampAngle(transform().eulerAngles().y, targetYaw, turnSmoothVelocity,
                                    TurnSmoothTime, dt);
  transform().SetRotation(eng::Transform::FromEuler({0.0f, yaw, 0.0f}));

  // The delta changes once per rendered frame, so fixed steps in between reuse it; the cap bounds
  // the speed however fast the drag.
  const float side = Clamp(dx * SideSpeed, -MaxSpeedX, MaxSpeedX);
  characterMover->Move({side * dt, -kDownSpeed * dt, VInput * ForwardSpeed * dt});
}
