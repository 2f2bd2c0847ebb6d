/*
 * Keeps the records of the colliders, bodies and joints in a Bullet world, and decides which of
 * its objects may pair at all. Adding a component only makes its record and advances counters that
 * tell a later sync to look again; no Bullet object is made here. Removing acts at once: the
 * Bullet side is taken out, pointers held elsewhere are cleared, and the record is freed last. The
 * public calls forward to `Impl`, and registration also keeps the component's `world_` pointer in
 * step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

// The records are declared after `world` and so die before it, which is why everything must leave
// the world here. Constraints go first because they refer to the bodies.
PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints) RemoveConstraint(*j);
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& r : colliders)
    if (r->object) world.removeCollisionObject(r->object.get());
  ForgetWorldPoses();
}

Transform* PhysicsWorld::Impl::TransformOf(const Info& i) {
  if (i.kind == Kind::Body) return &i.body->rb->transform();
  return i.col ? &i.col->c->transform() : nullptr;
}

bool PhysicsWorld::Impl::Pairs(const btCollisionObject* o0, const btCollisionObject* o1) {
  Info a = InfoOf(o0), b = InfoOf(o1);
  // `body` is also set for a trigger that a body carries, so this keeps such a trigger from
  // pairing with its own body's parts.
  if (a.body && a.body == b.body) return false;
  if ((a.kind == Kind::Body && a.body->empty()) || (b.kind == Kind::Body && b.body->empty()))
    return false;
  // A character neither touches nor reports the things below it (its limbs).
  if (a.kind == Kind::Character && TransformOf(b)->IsChildOf(&a.col->c->transform())) return false;
  if (b.kind == Kind::Character && TransformOf(a)->IsChildOf(&b.col->c->transform())) return false;
  // Kinematic bodies and triggers carried by a body count as moving too; a trigger without a body
  // against a static collider gives no pair.
  auto moving = [](const Info& i) { return i.kind == Kind::Character || i.body != nullptr; };
  auto dynamic = [](const Info& i) { return i.kind == Kind::Body && !i.body->kinematic; };
  if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return moving(a) || moving(b);
  // A character against a static or kinematic object makes no pair here; `Move` handles what
  // blocks it.
  return dynamic(a) || dynamic(b);
}

void PhysicsWorld::Impl::Add(Collider* c) {
  ++registrations;
  auto r = std::make_unique<ColliderRec>();
  r->c = c;
  colliderOf[c] = r.get();
  colliders.push_back(std::move(r));
}

void PhysicsWorld::Impl::Remove(Collider* c) {
  ++registrations;
  auto it = colliderOf.find(c);
  if (it == colliderOf.end()) return;
  ColliderRec* r = it->second;
  Detach(*r);
  for (auto& b : bodies) {
    // The slot is nulled, not erased: `ColliderAt` looks parts up by compound index, so the later
    // ones must keep their places.
    for (auto& ch : b->children)
      if (ch.c == c) ch.c = nullptr;  // rebuilt at the next sync
  }
  int id = c->GetInstanceID();
  std::erase_if(touching, [id](const TriggerPair& p) { return p.idA == id || p.idB == id; });
  // `touching` no longer matches the previous step's contacts, so they can't be reused.
  foundValid = false;
  colliderOf.erase(it);
  std::erase_if(colliders, [r](const auto& p) { return p.get() == r; });
  ++bodyRevision;  // a body may have lost a part
}

void PhysicsWorld::Impl::Add(Rigidbody* rb) {
  ++registrations;
  // Outdates the `nextTo` body each collider remembers, which holds only for the counter reading
  // it was found at.
  ++bodyRegistrations;
  auto b = std::make_unique<BodyRec>();
  b->rb = rb;
  // Room for the parts of a usual body, and for every body in the step's
  // write-back: a ragdoll going limp mid-run grows none of them.
  constexpr std::size_t kParts = 4;
  b->wanted.reserve(kParts);
  b->children.reserve(kParts);
  b->childShapes.reserve(kParts);
  bodyOf[rb] = b.get();
  bodies.push_back(std::move(b));
  writeOrder.reserve(bodies.size());
}

void PhysicsWorld::Impl::Remove(Rigidbody* rb) {
  ++registrations;
  ++bodyRegistrations;
  auto it = bodyOf.find(rb);
  if (it == bodyOf.end()) return;
  BodyRec* b = it->second;
  for (auto& j : joints)
    if (j->a == b || j->b == b) RemoveConstraint(*j);
  // Covers the body's solid parts and the triggers it carries, as both name it as owner.
  for (auto& r : colliders)
    if (r->owner == b) Detach(*r);
  if (b->inWorld) world.removeRigidBody(b->body.get());
  std::erase_if(liveBodyOn, [b](const LiveBody& entry) { return entry.body == b; });
  ++bodyRevision;
  bodyOf.erase(it);
  std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
}

void PhysicsWorld::Impl::Add(ConfigurableJoint* j) {
  ++registrations;
  auto r = std::make_unique<JointRec>();
  r->j = j;
  joints.push_back(std::move(r));
}

void PhysicsWorld::Impl::Remove(ConfigurableJoint* j) {
  ++registrations;
  for (auto& r : joints)
    if (r->j == j) RemoveConstraint(*r);
  std::erase_if(joints, [j](const auto& r) { return r->j == j; });
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// Runs before `impl_` is destroyed, so the records can still be walked. Every registered component
// must still be alive here, since each is written through its record.
PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world stop talking to it.
  for (auto& r : impl_->colliders) r->c->world_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->world_ = nullptr;
  for (auto& j : impl_->joints) j->j->world_ = nullptr;
}

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
}

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, bool hitTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit, hitTriggers);
}

void PhysicsWorld::Add(Collider* c) {
  impl_->Add(c);
  c->world_ = this;
}
// `world_` is cleared even when the collider had no record.
void PhysicsWorld::Remove(Collider* c) {
  impl_->Remove(c);
  c->world_ = nullptr;
}
void PhysicsWorld::Add(Rigidbody* rb) {
  impl_->Add(rb);
  rb->world_ = this;
}
void PhysicsWorld::Remove(Rigidbody* rb) {
  impl_->Remove(rb);
  rb->world_ = nullptr;
}
void PhysicsWorld::Add(ConfigurableJoint* j) {
  impl_->Add(j);
  j->world_ = this;
}
void PhysicsWorld::Remove(ConfigurableJoint* j) {
  impl_->Remove(j);
  j->world_ = nullptr;
}

CollisionFlags PhysicsWorld::Move(CharacterController& cc, const glm::vec3& motion) {
  return impl_->Move(cc, motion);
}

glm::vec3 PhysicsWorld::CenterOfMass(const Rigidbody& rb) const {
  return impl_->CenterOfMass(rb);
}

}  // namespace eng
