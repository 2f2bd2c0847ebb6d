#pragma once
// The points of the finish: where the victory jump lands, where the runner
// stands to fight, and the camera's places while the finale runs and after
// it. The finish gate carries them; the runner reads them.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class FinishPoints : public eng::Component {
 public:
  eng::Ref<eng::Transform> mainTrigger;            ///< landing point of the victory jump
  eng::Ref<eng::Transform> toFightPosition;        ///< where the runner stands to fight
  eng::Ref<eng::Transform> cameraFinishPosition1;  ///< camera while the finale and fight run
  eng::Ref<eng::Transform> cameraFinishPosition2;  ///< closing camera, ordinary level
  eng::Ref<eng::Transform> cameraFinishPosition3;  ///< closing camera, boss level

  // World positions of the points (the gate's own position for a point not set).
  glm::vec3 MainPosition() const { return At(mainTrigger); }
  glm::vec3 ToFightPosition() const { return At(toFightPosition); }
  glm::vec3 CameraFinishPos1() const { return At(cameraFinishPosition1); }
  glm::vec3 CameraFinishPos2() const { return At(cameraFinishPosition2); }
  glm::vec3 CameraFinishPos3() const { return At(cameraFinishPosition3); }

 private:
  glm::vec3 At(const eng::Ref<eng::Transform>& t) const {
    return t ? t->position() : transform().position();
  }
};
