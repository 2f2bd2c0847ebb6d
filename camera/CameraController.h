#pragma once
// The one entry point to the level camera for the rest of the game: forwards
// target, offset and rotate-mode changes to the follow rig and owns the Shake
// request that the shake component listens to.

#include <glm/glm.hpp>

#include "camera/CameraFollow.h"
#include "core/MonoSingleton.h"
#include "engine/Event.h"
#include "engine/Object.h"

class CameraController : public MonoSingleton<CameraController> {
 public:
  eng::Ref<CameraFollow> cameraFollow;  ///< the follow rig

  /// Raised to request a camera shake.
  eng::Event<> Shake;

  /// The rig follows `target`; none stops it where it is.
  void SetCameraTarget(eng::Transform* target);
  /// The camera jumps to a new local offset inside the rig.
  void SetCameraOffset(const glm::vec3& offset);
  void SetRotate(bool isRotate);
  /// Asks for a camera shake.
  void CameraShake();
};
