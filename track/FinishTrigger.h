#pragma once
// The gate at the end of the run track, with the runner's fight position and
// the camera points of the finish. The first time the runner's body enters it
// it raises OnStartFight and sends the runner to its fight position; it stays
// shut for the rest of the level, and a dead runner does not open it.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class FinishTrigger : public eng::Component {
 public:
  eng::Ref<eng::Transform> mainTrigger;            ///< landing point of the victory jump
  eng::Ref<eng::Transform> toFightPosition;        ///< where the runner stands to fight
  eng::Ref<eng::Transform> cameraFinishPosition1;  ///< camera while the finale and fight run
  eng::Ref<eng::Transform> cameraFinishPosition2;  ///< closing camera, ordinary level
  eng::Ref<eng::Transform> cameraFinishPosition3;  ///< closing camera, boss level
  bool triggered = false;                          ///< set on the first contact with the runner

  // World positions of the points (the gate's own position for a point not set).
  glm::vec3 MainPosition() const { return At(mainTrigger); }
  glm::vec3 ToFightPosition() const { return At(toFightPosition); }
  glm::vec3 CameraFinishPos1() const { return At(cameraFinishPosition1); }
  glm::vec3 CameraFinishPos2() const { return At(cameraFinishPosition2); }
  glm::vec3 CameraFinishPos3() const { return At(cameraFinishPosition3); }

  void OnTriggerEnter(eng::Collider& other) override;

 private:
  glm::vec3 At(const eng::Ref<eng::Transform>& t) const {
    return t ? t->position() : transform().position();
  }
};
