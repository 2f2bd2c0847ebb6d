/*
 * Frees its body when a collider tagged Boss enters.
 */
#include "track/Brick.h"

#include "engine/Registry.h"
#include "engine/physics/Collider.h"

ENG_COMPONENT(Brick, f("rb", &Brick::rb););

void Brick::Awake() {
  if (!rb) rb = GetComponent<eng::Rigidbody>();
}

void Brick::OnTriggerEnter(eng::Collider& other) {
  if (!other.CompareTag("Boss") || !rb) return;
  // Must precede AddForce, since a kinematic body ignores forces.
  rb->isKinematic = false;
  rb->AddForce({0.0f, 0.0f, KnockImpulse}, eng::ForceMode::Impulse);
}
