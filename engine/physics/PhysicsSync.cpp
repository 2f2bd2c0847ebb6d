// The physics world in step with the scene: colliders become Bullet objects or
// parts of a body, bodies take their shape, mass and pose, joints follow; then
// the step itself, and dynamic bodies written back to their transforms.

#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void PhysicsWorld::Impl::Detach(ColliderRec& r) {
  if (r.object) world.removeCollisionObject(r.object.get());
  if (r.object && r.place == Kind::Character) std::erase(characters, &r);
  r.object.reset();
  r.shape.reset();
  r.place = Kind::None;
  r.owner = nullptr;
}

BodyRec* PhysicsWorld::Impl::OwnerOf(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (BodyRec* b = LiveBodyOn(&t->gameObject())) return b;
  return nullptr;
}

void PhysicsWorld::Impl::Standalone(ColliderRec& r, Kind place, BodyRec* owner,
                                    const WorldShape& s) {
  if (r.place != place || r.owner != owner || !r.object || !(r.key == s.key)) {
    Detach(r);
    r.place = place;
    r.owner = owner;
    r.key = s.key;
    r.shape = MakeShape(s.key);
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(static_cast<int>(place));
    r.object->setUserPointer(&r);
    // Static colliders and body-less triggers stand still (they never pair
    // with each other); the rest are moved by hand. All but the character
    // sleep: the step leaves their bounds alone, and whoever moves them
    // refreshes them.
    const bool still = !(place == Kind::Character || owner);
    int flags =
        still ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (place == Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.object->setCollisionFlags(flags);
    r.object->forceActivationState(place == Kind::Character ? DISABLE_DEACTIVATION
                                                            : ISLAND_SLEEPING);
    btTransform t = Bt(s.pos, s.rot);
    r.object->setWorldTransform(t);
    r.object->setInterpolationWorldTransform(t);
    const int all = btBroadphaseProxy::AllFilter, fixed = btBroadphaseProxy::StaticFilter;
    world.addCollisionObject(r.object.get(), still ? fixed : btBroadphaseProxy::DefaultFilter,
                             still ? all ^ fixed : all);
    if (place == Kind::Character) characters.push_back(&r);
    ++addedSinceRebuild;
    settleSteps = 3;
    r.movedAt = steps;
    return;
  }
  r.movedAt = steps;
  btTransform t = Bt(s.pos, s.rot);
  r.object->setWorldTransform(t);
  r.object->setInterpolationWorldTransform(t);
  if (!r.object->isActive()) world.updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::RemoveConstraint(JointRec& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.a = j.b = nullptr;
}

void PhysicsWorld::Impl::TakeOutOfWorld(BodyRec& b) {
  if (!b.inWorld) return;
  for (auto& j : joints)
    if (j->a == &b || j->b == &b) RemoveConstraint(*j);
  world.removeRigidBody(b.body.get());
  b.inWorld = false;
}

btTransform PhysicsWorld::Impl::BodyFrame(const BodyRec& b) const {
  return Bt(b.pose.pos + b.pose.rot * b.com, b.pose.rot);
}

// Builds or rebuilds the body's shape and mass; it goes back into the world.
void PhysicsWorld::Impl::Rebuild(BodyRec& b, bool shapeChanged) {
  Rigidbody& rb = *b.rb;
  TakeOutOfWorld(b);
  if (shapeChanged || !b.body) {
    // A part that only moved within the body keeps its shape: the shapes are
    // made again only where the measures differ.
    std::vector<std::unique_ptr<btCollisionShape>>& kids = b.childShapes;
    for (std::size_t i = 0; i < kids.size() && i < b.wanted.size(); ++i)
      if (i >= b.children.size() || !(b.children[i].key == b.wanted[i].key)) kids[i].reset();
    kids.resize(b.wanted.size());
    b.children = b.wanted;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 com(0.0f);
    if (b.children.empty()) {
      shape = std::make_unique<btEmptyShape>();
    } else {
      float total = 0.0f;
      for (auto& ch : b.children) {
        float v = std::max(Volume(ch.key), 1e-9f);
        com += ch.pos * v;
        total += v;
      }
      com /= total;
      auto compound = std::make_unique<btCompoundShape>();
      for (std::size_t i = 0; i < b.children.size(); ++i) {
        const Child& ch = b.children[i];
        if (!kids[i]) kids[i] = MakeShape(ch.key);
        compound->addChildShape(Bt(ch.pos - com, ch.rot), kids[i].get());
      }
      shape = std::move(compound);
    }
    glm::vec3 oldCom = b.com;
    b.com = com;
    if (!b.body) {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
      b.body = std::make_unique<btRigidBody>(info);
      b.dampedFor[0] = b.dampedFor[1] = b.dampedFor[2] = -1.0f;
      b.body->setUserIndex(static_cast<int>(Kind::Body));
      b.body->setUserPointer(&b);
      b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      b.body->forceActivationState(DISABLE_DEACTIVATION);
      b.body->setLinearVelocity(Bt(rb.velocity_));
      b.body->setAngularVelocity(Bt(rb.angularVelocity_));
      b.body->setWorldTransform(BodyFrame(b));
      b.body->setInterpolationWorldTransform(BodyFrame(b));
    } else {
      // Keep the transform where it is while the centre of mass shifts.
      btTransform t = b.body->getWorldTransform();
      glm::quat q = Glm(t.getRotation());
      t.setOrigin(t.getOrigin() + Bt(q * (com - oldCom)));
      b.body->setWorldTransform(t);
      b.body->setInterpolationWorldTransform(t);
      b.body->setCollisionShape(shape.get());
    }
    b.shape = std::move(shape);
  }
  b.kinematic = rb.isKinematic;
  b.mass = rb.mass;
  // Mass props first: a zero mass marks the body static, which a kinematic body is not.
  int flags = b.body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    b.body->setMassProps(0.0f, btVector3(0, 0, 0));
    b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
  } else {
    float m = std::max(rb.mass, 1e-6f);
    btVector3 inertia(m / 6.0f, m / 6.0f, m / 6.0f);
    if (!b.children.empty()) b.shape->calculateLocalInertia(m, inertia);
    b.body->setMassProps(m, inertia);
    b.body->setCollisionFlags(flags);
    b.body->setLinearVelocity(Bt(rb.velocity_));
    b.body->setAngularVelocity(Bt(rb.angularVelocity_));
  }
  b.body->updateInertiaTensor();
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.settled = false;  // the mass props set the factors' effect afresh
  ++b.revision;
  b.movedAt = steps;
  world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
}

void PhysicsWorld::Impl::Sync(float dt, Scope scope) {
  // Bodies first: which are live, and where their transforms stand.
  bool liveChanged = false;
  bool placedByHand = false;  // a body moved to its MovePosition target: revisions changed
  const std::uint64_t clock = Transform::Clock();
  for (auto& b : bodies) {
    Rigidbody& rb = *b->rb;
    // Switching on or off touches the transform: untouched, it is as it was.
    const std::uint64_t revision = rb.transform().worldRevision();
    b->revisionNow = revision;
    const bool live = b->listed && b->liveAt >= revision ? b->live : rb.isActiveAndEnabled();
    b->liveAt = clock;
    liveChanged = liveChanged || live != b->live || !b->listed;
    b->live = live;
    b->listed = true;
    if (!b->live) continue;
    std::uint64_t moved = revision;
    if (rb.movePosition_) {
      rb.transform().SetPosition(rb.movePositionTo_);
      moved = rb.transform().worldRevision();
      placedByHand = true;
    }
    rb.movePosition_ = false;
    if (!b->posed || moved > b->posedAt) b->pose = WorldPose(rb.transform());
    b->posed = true;
    b->posedAt = Transform::Clock();
  }
  if (liveChanged) {
    ++bodyRevision;
    // By object, and of two live bodies on one object the first registered.
    liveBodyOn.clear();
    for (auto& b : bodies)
      if (b->live)
        liveBodyOn.push_back({&b->rb->gameObject(), static_cast<int>(liveBodyOn.size()), b.get()});
    std::sort(liveBodyOn.begin(), liveBodyOn.end(), [](const LiveBody& x, const LiveBody& y) {
      return LiveBody::Before(x, y) || (x.object == y.object && x.seq < y.seq);
    });
  }
  const Scanned& seen = scanned[scope];
  const bool scan = !seen.thisStep || seen.clock != Transform::Clock() ||
                    seen.registrations != registrations || seen.bodyRevision != bodyRevision;
  if (scan)
    for (auto& b : bodies) b->wanted.clear();

  // Colliders: standalone objects, or parts of a body.
  const bool solidsOnly = scope == kSolids;
  // Without bodies, or with one moved by hand above (below it the revisions
  // the loop found are old), every collider walks its own ancestors.
  const bool beside = !bodies.empty() && !placedByHand;
  for (std::size_t i = 0, n = scan ? colliders.size() : 0; i < n; ++i) {
    ColliderRec& r = *colliders[i];
    Collider& c = *r.c;
    // The mover's sweeps pass through triggers: a trigger that stays one
    // waits for the step's sync.
    if (solidsOnly && c.isTrigger && r.measures.trigger &&
        (r.place == Kind::Trigger || r.place == Kind::None))
      continue;
    if (!r.t) r.t = &c.transform();  // not yet on an object when it registered
    // A collider beside a body shares its transform, whose revision the body
    // loop above just found (the limbs of a ragdoll, most of them switched off).
    std::uint64_t revision;
    if (beside) {
      if (r.nextToAt != bodyRegistrations) {
        const Rigidbody* next = c.gameObject().GetComponent<Rigidbody>();
        auto it = next ? bodyOf.find(next) : bodyOf.end();
        r.nextTo = it != bodyOf.end() ? it->second : nullptr;
        r.nextToAt = bodyRegistrations;
      }
      revision = r.nextTo ? r.nextTo->revisionNow : r.t->worldRevision();
    } else {
      revision = r.t->worldRevision();
    }
    // A standalone object whose collider nothing has touched since it was
    // built stays as it is (switching things on or off touches the transform).
    // A part of a body the same: it is the same part again.
    if ((r.object || r.place == Kind::Body) && r.ownersAt == bodyRevision &&
        r.syncedAt >= revision && SameMeasures(c, r.kind, r.measures)) {
      if (r.place == Kind::Body) r.owner->wanted.push_back(r.part);
      continue;
    }
    // Off, and nothing switched since it was found off.
    if (r.offAt && r.offAt >= revision) continue;
    r.offAt = 0;
    if (!c.isActiveAndEnabled()) {
      Detach(r);
      r.offAt = Transform::Clock();
      continue;
    }
    if (r.kind == ColliderKind::Unknown) r.kind = KindOf(c);
    if (r.kind == ColliderKind::Unknown) continue;
    const Measures measures = MeasuresOf(c, r.kind);
    r.syncedAt = Transform::Clock();
    r.ownersAt = bodyRevision;
    r.measures = measures;
    BodyRec* owner = r.kind == ColliderKind::Character ? nullptr : OwnerOf(c);
    // On the body's own object it stands where the body does, as posed above.
    const bool onBody = owner && &owner->rb->transform() == r.t;
    WorldShape s = ShapeOf(c, r.kind, onBody ? owner->pose : WorldPose(*r.t));
    if (r.kind == ColliderKind::Character) {
      Standalone(r, Kind::Character, nullptr, s);
      continue;
    }
    if (c.isTrigger) {
      Standalone(r, Kind::Trigger, owner, s);
    } else if (owner) {
      if (r.place != Kind::Body) Detach(r);
      r.place = Kind::Body;
      r.owner = owner;
      glm::quat inv = glm::inverse(owner->pose.rot);
      r.part = {&c, s.key, inv * (s.pos - owner->pose.pos), glm::normalize(inv * s.rot)};
      owner->wanted.push_back(r.part);
    } else {
      Standalone(r, Kind::Static, nullptr, s);
    }
  }

  // Bodies: shape, mass, switches, pose.
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    Rigidbody& rb = *b.rb;
    if (!b.live) {
      TakeOutOfWorld(b);
      b.placed = false;
      rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
          glm::vec3(0.0f);
      continue;
    }
    bool shapeChanged = !b.body || b.wanted != b.children;
    if (shapeChanged || !b.inWorld || rb.isKinematic != b.kinematic || rb.mass != b.mass)
      Rebuild(b, shapeChanged);
    btRigidBody& body = *b.body;
    if (!b.settled || b.useGravity != rb.useGravity || b.constraints != rb.constraints) {
      body.setGravity(rb.useGravity ? Bt(gravity) : btVector3(0, 0, 0));
      auto freeze = [&](RigidbodyConstraints f) {
        return HasFlag(rb.constraints, f) ? 0.0f : 1.0f;
      };
      body.setLinearFactor({freeze(RigidbodyConstraints::FreezePositionX),
                            freeze(RigidbodyConstraints::FreezePositionY),
                            freeze(RigidbodyConstraints::FreezePositionZ)});
      body.setAngularFactor({freeze(RigidbodyConstraints::FreezeRotationX),
                             freeze(RigidbodyConstraints::FreezeRotationY),
                             freeze(RigidbodyConstraints::FreezeRotationZ)});
      b.useGravity = rb.useGravity;
      b.constraints = rb.constraints;
      b.settled = true;
    }
    if (dt > 0) {
      // Bullet scales velocity by (1 - d)^dt per step; drag asks for 1 / (1 + drag dt).
      auto damping = [dt](float drag) {
        return std::clamp(1.0f - std::pow(1.0f + std::max(drag, 0.0f) * dt, -1.0f / dt), 0.0f,
                          1.0f);
      };
      if (b.dampedFor[0] != rb.drag || b.dampedFor[1] != rb.angularDrag || b.dampedFor[2] != dt) {
        body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        b.dampedFor[0] = rb.drag;
        b.dampedFor[1] = rb.angularDrag;
        b.dampedFor[2] = dt;
      }
    }
    const bool moved = !b.placed || b.pose.pos != b.lastPos || b.pose.rot != b.lastRot;
    if (b.kinematic) {
      // Bullet never moves a kinematic body: its frame stands until the
      // transform moves or a rebuild shifts its centre of mass.
      if (moved) b.movedAt = steps;
      if (moved || b.framed != b.revision) {
        btTransform frame = BodyFrame(b);
        body.setWorldTransform(frame);
        if (!b.placed) body.setInterpolationWorldTransform(frame);
        b.framed = b.revision;
        // Asleep, the step would leave its bounds where they were: sweeps and
        // rays before the step must find it where it is now. (Without solid
        // parts it blocks nothing, and nothing asks for its bounds.)
        if (!body.isActive() && !b.empty()) world.updateSingleAabb(&body);
      }
      if (dt > 0) Rest(b);
      rb.velocitySet_ = rb.angularVelocitySet_ = false;
      rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
          glm::vec3(0.0f);
    } else {
      if (moved) {
        btTransform frame = BodyFrame(b);
        body.setWorldTransform(frame);  // game code moved it: teleport
        b.movedAt = steps;
        body.setInterpolationWorldTransform(frame);
      }
      if (rb.velocitySet_) body.setLinearVelocity(Bt(rb.velocity_));
      if (rb.angularVelocitySet_) body.setAngularVelocity(Bt(rb.angularVelocity_));
      rb.velocitySet_ = rb.angularVelocitySet_ = false;
      if (dt > 0) {
        float m = std::max(rb.mass, 1e-6f);
        glm::vec3 dv = (rb.pendingForce_ / m + rb.pendingAcceleration_) * dt +
                       rb.pendingImpulse_ / m + rb.pendingVelocity_;
        body.setLinearVelocity(body.getLinearVelocity() + Bt(dv) * body.getLinearFactor());
        rb.pendingForce_ = rb.pendingAcceleration_ = rb.pendingImpulse_ = rb.pendingVelocity_ =
            glm::vec3(0.0f);
      }
      rb.velocity_ = Glm(body.getLinearVelocity());
      rb.angularVelocity_ = Glm(body.getAngularVelocity());
    }
    b.placed = true;
    b.lastPos = b.pose.pos;
    b.lastRot = b.pose.rot;
  }

  // Joints hold bodies in the step; the mover's sweeps pass them by.
  if (scope == kAll)
    for (auto& j : joints) SyncJoint(*j);
  if (scan) {
    // Having looked at everything, it has looked at the solids too.
    for (int s = scope; s <= kSolids; ++s)
      scanned[s] = {Transform::Clock(), registrations, bodyRevision, true};
  }
}

void PhysicsWorld::Impl::Rest(BodyRec& b) {
  // A kinematic body that has stood still for two steps (so the last step
  // found it at rest, with no speed) sleeps: the step leaves its bounds and
  // speed alone until it moves again. One without solid parts touches
  // nothing: unless a joint holds it, its bounds and speed serve nobody.
  btRigidBody& body = *b.body;
  const bool still = steps - b.movedAt >= 2 || (b.empty() && body.getNumConstraintRefs() == 0);
  const int state = still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION;
  if (body.getActivationState() != state) body.forceActivationState(state);
}

void PhysicsWorld::Impl::SyncJoint(JointRec& jr) {
  ConfigurableJoint& j = *jr.j;
  BodyRec* a = nullptr;
  BodyRec* b = nullptr;
  if (j.isActiveAndEnabled()) {
    if (BodyRec* on = LiveBodyOn(&j.gameObject()); on && on->inWorld) a = on;
    if (Rigidbody* other = j.connectedBody.get()) {
      auto it = bodyOf.find(other);
      if (it != bodyOf.end() && it->second->live && it->second->inWorld) b = it->second;
    }
  }
  if (!a || !b || a == b) {
    RemoveConstraint(jr);
    if (!j.connectedBody) j.configuredFor_ = 0;
    return;
  }
  // The bodies' scales, found only when the joint is (re)configured or built.
  glm::vec3 scaleA(0.0f), scaleB(0.0f);
  bool scaled = false;
  auto scales = [&] {
    if (scaled) return;
    auto scaleOf = [](const Rigidbody& rb) {
      glm::vec3 s = WorldPose(rb.transform()).scale;
      for (int i = 0; i < 3; ++i)
        if (std::abs(s[i]) < 1e-6f) s[i] = 1.0f;
      return s;
    };
    scaleA = scaleOf(*a->rb);
    scaleB = scaleOf(*b->rb);
    scaled = true;
  };
  if (j.configuredFor_ != b->rb->GetInstanceID()) {
    scales();
    j.configuredFor_ = b->rb->GetInstanceID();
    glm::quat invB = glm::inverse(b->pose.rot);
    j.connectedRotation_ = glm::normalize(invB * a->pose.rot);
    if (j.autoConfigureConnectedAnchor) {
      glm::vec3 world = a->pose.pos + a->pose.rot * (j.anchor * scaleA);
      j.connectedAnchor = (invB * (world - b->pose.pos)) / scaleB;
    }
    RemoveConstraint(jr);
  }
  auto motion = [](ConfigurableJointMotion m) { return static_cast<float>(m); };
  std::array<float, 18> settings = {motion(j.xMotion),
                                    motion(j.yMotion),
                                    motion(j.zMotion),
                                    motion(j.angularXMotion),
                                    motion(j.angularYMotion),
                                    motion(j.angularZMotion),
                                    j.linearLimit,
                                    j.lowAngularXLimit,
                                    j.highAngularXLimit,
                                    j.angularYLimit,
                                    j.angularZLimit,
                                    j.enableCollision ? 1.f : 0.f,
                                    j.anchor.x,
                                    j.anchor.y,
                                    j.anchor.z,
                                    j.connectedAnchor.x,
                                    j.connectedAnchor.y,
                                    j.connectedAnchor.z};
  if (jr.constraint && jr.a == a && jr.b == b && jr.revA == a->revision && jr.revB == b->revision &&
      jr.settings == settings)
    return;
  scales();
  RemoveConstraint(jr);
  btTransform frameA = Bt(j.anchor * scaleA - a->com, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  btTransform frameB = Bt(j.connectedAnchor * scaleB - b->com, j.connectedRotation_);
  jr.constraint =
      std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB);
  auto range = [](ConfigurableJointMotion m, float lo, float hi, float& outLo, float& outHi) {
    if (m == ConfigurableJointMotion::Locked)
      outLo = outHi = 0.0f;
    else if (m == ConfigurableJointMotion::Limited)
      outLo = lo, outHi = hi;
    else
      outLo = 1.0f, outHi = -1.0f;  // a lower bound above the upper one frees the axis
  };
  float lo[3], hi[3];
  const ConfigurableJointMotion lin[3] = {j.xMotion, j.yMotion, j.zMotion};
  for (int i = 0; i < 3; ++i) range(lin[i], -j.linearLimit, j.linearLimit, lo[i], hi[i]);
  jr.constraint->setLinearLowerLimit({lo[0], lo[1], lo[2]});
  jr.constraint->setLinearUpperLimit({hi[0], hi[1], hi[2]});
  const float rad = 3.14159265f / 180.0f;
  range(j.angularXMotion, j.lowAngularXLimit * rad, j.highAngularXLimit * rad, lo[0], hi[0]);
  range(j.angularYMotion, -j.angularYLimit * rad, j.angularYLimit * rad, lo[1], hi[1]);
  range(j.angularZMotion, -j.angularZLimit * rad, j.angularZLimit * rad, lo[2], hi[2]);
  jr.constraint->setAngularLowerLimit({lo[0], lo[1], lo[2]});
  jr.constraint->setAngularUpperLimit({hi[0], hi[1], hi[2]});
  world.addConstraint(jr.constraint.get(), !j.enableCollision);
  // A kinematic body the joint holds keeps its speed up to date from now on.
  for (BodyRec* held : {a, b})
    if (held->kinematic && held->empty()) Rest(*held);
  jr.a = a;
  jr.b = b;
  jr.revA = a->revision;
  jr.revB = b->revision;
  jr.settings = settings;
}

void PhysicsWorld::Impl::Step(float dt) {
  Sync(dt);
  if (dt > 0 && Solves()) {
    world.stepSimulation(dt, 0);
  } else if (dt > 0) {
    // Nothing falls or is pushed: of the step only the kinematic bodies'
    // speeds, the bounds and the pairs are left to do.
    // What is awake is what moves: the kinematic bodies that moved lately and
    // the characters. (Nothing here hangs on the order their bounds come in:
    // no contact is solved, and trigger contacts are sorted.)
    for (auto& b : bodies)
      if (b->live && b->inWorld && b->body->getActivationState() != ISLAND_SLEEPING) {
        b->body->saveKinematicState(dt);
        world.updateSingleAabb(b->body.get());
      }
    for (ColliderRec* r : characters) world.updateSingleAabb(r->object.get());
    world.computeOverlappingPairs();
  }
  WriteBack();
  ReportTriggers();
  ++steps;
  for (Scanned& s : scanned) s.thisStep = false;
  if (settleSteps > 0 && --settleSteps == 0 && addedSinceRebuild >= 32) {
    broadphase.optimize();
    addedSinceRebuild = 0;
  }
}

bool PhysicsWorld::Impl::Solves() const {
  // A joint between two kinematic bodies moves neither: the solver finds
  // nothing to do for it (a ragdoll waiting for its fall holds its limbs so).
  for (auto& b : bodies)
    if (b->live && b->inWorld && !b->kinematic) return true;
  return false;
}

void PhysicsWorld::Impl::WriteBack() {
  // Parents before children: a child's world pose depends on its parent's.
  // Of the same depth, in registration order.
  auto& order = writeOrder;
  order.clear();
  for (auto& b : bodies) {
    if (!b->live || !b->inWorld || b->kinematic) continue;
    int depth = 0;
    for (const Transform* t = b->rb->transform().parent(); t; t = t->parent()) ++depth;
    order.push_back({depth, static_cast<int>(order.size()), b.get()});
  }
  std::sort(order.begin(), order.end(), [](const Written& x, const Written& y) {
    return x.depth != y.depth ? x.depth < y.depth : x.seq < y.seq;
  });
  for (const Written& w : order) {
    BodyRec* b = w.body;
    const btTransform& t = b->body->getWorldTransform();
    glm::quat q = glm::normalize(Glm(t.getRotation()));
    Transform& tr = b->rb->transform();
    tr.SetRotation(q);
    tr.SetPosition(Glm(t.getOrigin()) - q * b->com);
    b->rb->velocity_ = Glm(b->body->getLinearVelocity());
    b->rb->angularVelocity_ = Glm(b->body->getAngularVelocity());
    b->movedAt = steps;  // the step moved it
  }
  // What the transforms read now, so the next sync tells game moves from ours.
  for (const Written& w : order) {
    BodyRec* b = w.body;
    Pose p = WorldPose(b->rb->transform());
    b->lastPos = p.pos;
    b->lastRot = p.rot;
  }
}

}  // namespace eng
