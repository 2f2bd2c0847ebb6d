#pragma once
// The physics world: stepped by the frame loop after every FixedUpdate.

namespace eng {

class PhysicsWorld {
 public:
  /// Advances the simulation by one fixed step and reports trigger contacts.
  void Step(float dt);
};

}  // namespace eng
