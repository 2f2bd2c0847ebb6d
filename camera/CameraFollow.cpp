/*
 * Glides a rig toward a target while the camera keeps its local place inside it. Awake records the
 * starting pose and settings, Start subscribes to the level-loaded event, and that event puts the
 * recorded values back. FixedUpdate does the following and moves only the rig, never the camera
 * itself.
 */
#include "camera/CameraFollow.h"

#include "core/GameC.h"
#include "engine/Engine.h"
#include "engine/Registry.h"

ENG_COMPONENT(CameraFollow, f("target", &CameraFollow::target);
              f("parentObject", &CameraFollow::parentObject); f("rotate", &CameraFollow::rotate);
              f("useSceneSettings", &CameraFollow::useSceneSettings);
              f("smoothSpeed", &CameraFollow::smoothSpeed); f("offset", &CameraFollow::offset);
              f("clamp", &CameraFollow::clamp););

namespace {

float Clamp01(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Linear interpolation of two rotations, normalised; it takes the short way
// round (q and -q are the same rotation).
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(glm::quat(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                  from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t));
}

}  // namespace

void CameraFollow::Awake() {
  // The first instance keeps the slot; OnDestroy clears it only for its owner, so destroying a
  // later one leaves the first in place.
  if (!instance_) instance_ = this;
  startParentPosition = parentObject->position();
  startParentRotation = parentObject->rotation();
  startRotation = transform().rotation();
  startOffset = offset;
  startSmoothSpeed = smoothSpeed;
  transform().SetLocalPosition(offset);
}

void CameraFollow::Start() {
  if (useSceneSettings) offset = target->InverseTransformPoint(transform().position());
  GameC::Instance()->OnLevelLoaded.Add<&CameraFollow::OnLevelLoaded>(this);
}

void CameraFollow::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
  // Uses InstanceOrNull because the controller may already be gone at teardown.
  if (GameC* game = GameC::InstanceOrNull())
    game->OnLevelLoaded.Remove<&CameraFollow::OnLevelLoaded>(this);
}

void CameraFollow::SetOffset(const glm::vec3& value) {
  offset = value;
  transform().SetLocalPosition(value);
}

void CameraFollow::OnLevelLoaded(int) {
  SetEnabled(true);
  parentObject->SetPosition(startParentPosition);
  parentObject->SetRotation(startParentRotation);
  // Set after the rig's rotation: the camera is the rig's child, so turning the rig later would
  // turn the camera away from this recorded rotation.
  transform().SetRotation(startRotation);
  smoothSpeed = startSmoothSpeed;
  SetOffset(startOffset);
  rotate = false;
}

void CameraFollow::FixedUpdate() {
  eng::Transform* t = target.get();
  if (!t) return;

  glm::vec3 p = t->position();
  // Works on a copy, so the target itself is not moved. With a bound of 4, a target at x = 7 is
  // followed as if at x = 4.
  for (int axis = 0; axis < 3; ++axis)
    if (clamp[axis] > 0.0f) p[axis] = glm::clamp(p[axis], -clamp[axis], clamp[axis]);

  // A speed of 5 and a step of 0.02 s give a share of 0.1: with 10 units left the rig moves 1,
  // then 0.9. Holding the share at 1 or below keeps the rig from overshooting.
  const float share = Clamp01(smoothSpeed * eng::GameTime().fixedDeltaTime);
  const glm::vec3 rig = parentObject->position();
  parentObject->SetPosition(rig + (p - rig) * share);
  if (rotate) parentObject->SetRotation(Nlerp(parentObject->rotation(), t->rotation(), share));
}
