#pragma once
// The follow rig of the level camera. The camera object carrying this
// component sits inside a rig (`parentObject`) at the local `offset`; every
// physics step the rig glides a fixed share of the remaining way toward the
// target's own position (exponential smoothing), and, with `rotate` on, turns
// toward the target's rotation the same way. The viewing distance comes only
// from the offset, which therefore turns with the rig.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class CameraFollow : public eng::Component {
 public:
  /// The first CameraFollow created; none once it is destroyed.
  static CameraFollow* instance() { return instance_.get(); }

  eng::Ref<eng::Transform> target;        ///< what the rig follows; none holds it still
  eng::Ref<eng::Transform> parentObject;  ///< the rig; the camera object is its child
  bool rotate = false;                    ///< the rig also turns toward the target's rotation
  bool useSceneSettings = false;          ///< at first run, derive `offset` from the scene layout
  float smoothSpeed = 0.125f;             ///< share of the remaining way per second of physics
  glm::vec3 offset{0.0f, 12.0f, -10.0f};  ///< the camera's local position inside the rig
  /// Per-axis bounds on the followed position: a component c > 0 clamps that
  /// axis to [-c, c]; c <= 0 leaves it free.
  glm::vec3 clamp{-1.0f, -1.0f, -1.0f};

  /// Moves the camera to a new local offset at once (no smoothing).
  void SetOffset(const glm::vec3& value);
  void SetTarget(eng::Transform* value) { target = value; }
  void SetRotate(bool value) { rotate = value; }
  void SetSmoothSpeed(float value) { smoothSpeed = value; }
  void SetClamp(const glm::vec3& value) { clamp = value; }
  glm::vec3 GetOffset() const { return offset; }
  glm::vec3 GetClamp() const { return clamp; }

  /// A new level: rig and camera back to their creation pose, offset and
  /// smoothing restored, rotate off. The target stays.
  void OnLevelLoaded(int level);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static inline eng::Ref<CameraFollow> instance_;

  // The pose and settings at creation, restored on every level load.
  glm::vec3 startParentPosition{0.0f};
  glm::vec3 startOffset{0.0f};
  float startSmoothSpeed = 0.0f;
  glm::quat startParentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
