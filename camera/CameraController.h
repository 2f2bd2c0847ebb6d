#pragma once
// The one entry point to the level camera for the rest of the game: forwards
// target, offset and rotate-mode changes to the follow rig and owns the Shake
// request that the shake component listens to.

#include <glm/glm.hpp>

#include "camera/CameraFollow.h"
#include "camera/CameraFx.h"
#include "camera/CameraShake.h"
#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Object.h"

class CameraController : public MonoSingleton<CameraController> {
 public:
  eng::Ref<CameraFollow> cameraFollow;  ///< the follow rig
  eng::Ref<::CameraShake> cameraShake;  ///< the shake component
  eng::Ref<CameraFx> cameraFx;          ///< camera-attached effects

  /// Raised to request a camera shake.
  eng::Event<> Shake;

  /// The rig follows `target`; none stops it where it is.
  void SetCameraTarget(eng::Transform* target);
  /// The camera jumps to a new local offset inside the rig (a running shake
  /// ends first, so that it does not carry the camera back).
  void SetCameraOffset(const glm::vec3& offset);
  void SetRotate(bool isRotate);
  /// Asks for a camera shake.
  void CameraShake();
  /// Plays the confetti of the camera effects (for scene events).
  void Confetti();
};
