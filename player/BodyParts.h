#pragma once
// A loose body part that is pulled down harder than gravity alone until it
// first touches the ground.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/physics/Rigidbody.h"

class BodyParts : public eng::Component {
 public:
  glm::vec3 downwardF{0.0f};  ///< extra acceleration, units per second² (mass plays no part)
  bool hitGround = false;     ///< set for good by the first touch of the ground
  eng::Ref<eng::Rigidbody> rb;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
};
