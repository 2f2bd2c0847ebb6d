#pragma once
// Turns an object continuously: a relative turn by _rotateValue (Euler
// degrees) over _rotateSpeed seconds, added onto whatever else turns the
// object, repeated forever when _isLoop. Built and started when created.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

class ObjectRotateControl : public eng::Component {
 public:
  bool _isLoop = true;
  eng::Ease _rotateEaseType = eng::Ease::Linear;
  glm::vec3 _rotateValue{0.0f, 360.0f, 0.0f};
  float _rotateSpeed = 2.0f;  ///< seconds of one turn
  eng::Sequence _rotateSequence;

  void SimpleRotateObject();

  void Awake() override;
};
