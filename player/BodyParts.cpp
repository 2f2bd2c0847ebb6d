/*
 * Adds downwardF to the body on each physics step until a trigger contact with the ground sets
 * hitGround.
 */
#include "player/BodyParts.h"

#include "engine/Registry.h"
#include "engine/physics/Collider.h"

ENG_COMPONENT(BodyParts, f("downwardF", &BodyParts::downwardF);
              f("hitGround", &BodyParts::hitGround););

void BodyParts::Start() {
  rb = GetComponent<eng::Rigidbody>();
}

void BodyParts::FixedUpdate() {
  if (!rb || rb->isKinematic || hitGround) return;
  rb->AddForce(downwardF, eng::ForceMode::Acceleration);
}

void BodyParts::OnTriggerEnter(eng::Collider& other) {
  const eng::Rigidbody* body = other.attachedRigidbody();
  // The tag may sit on the collider's own object or on the one holding its rigidbody.
  if (other.gameObject().CompareTag("Ground") || (body && body->gameObject().CompareTag("Ground")))
    hitGround = true;
}
