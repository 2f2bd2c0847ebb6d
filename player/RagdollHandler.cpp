/*
 * Awake builds two parallel lists, the part colliders and their bodies, and the other methods work
 * from them. The first entry stands for the whole ragdoll: the single push, the sleep test, the
 * stop and the root lookup all go through it, so hierarchy order decides which part that is.
 * Entries are checked for null before use, so a part that has gone is passed over.
 */
#include "player/RagdollHandler.h"

#include <glm/geometric.hpp>

#include "engine/Log.h"
#include "engine/Registry.h"

ENG_COMPONENT(RagdollHandler, f("colliders", &RagdollHandler::colliders);
              f("rigidbodies", &RagdollHandler::rigidbodies);
              f("collidersToNotDestroy", &RagdollHandler::collidersToNotDestroy);
              f("rigid", &RagdollHandler::rigid); f("configJoint", &RagdollHandler::configJoint);
              f("isRagdollEnabled", &RagdollHandler::isRagdollEnabled);
              f("totalMass", &RagdollHandler::totalMass););

void RagdollHandler::Awake() {
  rigid = GetComponent<eng::Rigidbody>();
  configJoint = GetComponentInChildren<eng::ConfigurableJoint>(true);
  colliders.clear();
  rigidbodies.clear();
  totalMass = 0.0f;
  for (eng::Collider* c : gameObject().GetComponentsInChildren<eng::Collider>(true)) {
    // The root's own collider stays out of the lists, so switching to the animated state does not
    // turn it off with the body parts.
    if (&c->gameObject() == &gameObject()) continue;
    eng::Rigidbody* body = c->attachedRigidbody();
    if (!body) {
      eng::LogWarning(name() + ": ragdoll collider \"" + c->name() + "\" has no body; skipped");
      continue;
    }
    colliders.emplace_back(c);
    // Added together with its collider and only after the body check, so index i means the same
    // part in both lists. A body with two colliders is listed twice.
    rigidbodies.emplace_back(body);
    totalMass += body->mass;
  }
  // Must come after the lists are filled, since the switch loops over them.
  EnableRagDoll(isRagdollEnabled);
}

void RagdollHandler::EnableRagDoll(bool e) {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    if (eng::Collider* c = colliders[i].get()) c->SetEnabled(e);
    if (eng::Rigidbody* b = rigidbodies[i].get()) b->isKinematic = !e;
  }
  if (configJoint) configJoint->connectedBody = e ? rigid.get() : nullptr;
  if (rigid) {
    rigid->isKinematic = !e;
    rigid->useGravity = e;
  }
  isRagdollEnabled = e;
  // Runs after the loop above, because a collider may be in both lists and the animated state has
  // just turned it off.
  for (auto& c : collidersToNotDestroy)
    if (c) c->SetEnabled(true);
}

eng::Rigidbody* RagdollHandler::FirstBody() const {
  return rigidbodies.empty() ? nullptr : rigidbodies.front().get();
}

void RagdollHandler::AddForce(const glm::vec3& force) {
  if (eng::Rigidbody* b = FirstBody()) b->AddForce(force * totalMass, eng::ForceMode::Impulse);
}

void RagdollHandler::AllBonesAddforce(const glm::vec3& force) {
  if (rigidbodies.empty()) return;
  // With 6 bodies a force of 12 gives each an impulse of 2. A null entry still counts in the
  // divisor, and its share is not passed on to the others.
  const glm::vec3 share = force / static_cast<float>(rigidbodies.size());
  for (auto& b : rigidbodies)
    if (b) b->AddForce(share, eng::ForceMode::Impulse);
}

bool RagdollHandler::IsRagdollAsleep() const {
  eng::Rigidbody* b = FirstBody();
  // Without a body the ragdoll counts as asleep, so code waiting for it to settle is not held up.
  return !b || glm::length(b->velocity()) <= 0.5f;
}

void RagdollHandler::ForceStop() {
  if (rigid) rigid->SetVelocity(glm::vec3(0.0f));
  if (eng::Rigidbody* b = FirstBody()) b->SetVelocity(glm::vec3(0.0f));
}

eng::Transform* RagdollHandler::GetRoot() const {
  return colliders.empty() || !colliders.front() ? nullptr : &colliders.front()->transform();
}
